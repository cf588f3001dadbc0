#include "fenetre/Navigation.hpp"

#include <algorithm>
#include <array>

namespace keltrove::fenetre {
namespace {

bool estDe(std::string_view adresse, std::string_view origine) {
  if (origine.empty() || !adresse.starts_with(origine)) return false;
  // « http://localhost:7777@ailleurs » et « http://localhost:77770 » commencent de même.
  return adresse.size() == origine.size() || std::string_view("/?#").contains(adresse[origine.size()]);
}

bool commenceParUnDe(std::string_view adresse, auto debuts) {
  return std::ranges::any_of(debuts, [&](std::string_view debut) { return adresse.starts_with(debut); });
}

} // namespace

Destination destinationDUneFenetreNeuve(std::string_view adresse) {
  const bool sOuvre = commenceParUnDe(adresse, std::array{"http://", "https://", "mailto:"});
  return sOuvre ? Destination::navigateur : Destination::nullePart;
}

Destination destinationDe(std::string_view adresse, std::string_view origine) {
  if (estDe(adresse, origine) || commenceParUnDe(adresse, std::array{"about:blank", "about:srcdoc"}))
    return Destination::cetteFenetre;
  return destinationDUneFenetreNeuve(adresse);
}

} // namespace keltrove::fenetre
