#include "BoucleVirtuelle.hpp"
#include "fenetre/Navigation.hpp"

#include <gtest/gtest.h>

namespace keltrove::fenetre {
namespace {

constexpr const char* origine = "http://localhost:7777";

TEST(EssaiNavigation, CeQuiEstDeLaPageResteIci) {
  for (const char* adresse :
       {"http://localhost:7777", "http://localhost:7777/", "http://localhost:7777/a?b#c",
        "http://localhost:7777?x", "http://localhost:7777#x", "http://127.0.0.1:7777/", "http://[::1]:7777/a",
        "about:blank", "about:srcdoc"})
    EXPECT_EQ(destinationDe(adresse, origine), Destination::cetteFenetre) << adresse;
}

TEST(EssaiNavigation, LeWebEtLeCourrierVontAuNavigateur) {
  for (const char* adresse :
       {"https://exemple.fr/", "http://localhost:7778/", "http://localhost:77770/", "http://localhost/",
        "http://127.0.0.1:7778/", "http://[::1]/", "http://[::1]:77770/", "http://[::2]:7777/",
        "http://127.0.0.1.exemple.fr:7777/", "http://127.0.0.11:7777/", "https://localhost:7777/",
        "http://localhost:7777@exemple.fr/", "http://localhost:7777.exemple.fr/", "mailto:a@exemple.fr"})
    EXPECT_EQ(destinationDe(adresse, origine), Destination::navigateur) << adresse;
}

TEST(EssaiNavigation, LeResteNeVaNullePart) {
  for (const char* adresse :
       {"file:///etc/passwd", "ftp://exemple.fr/", "data:text/html,x", "javascript:1", "smb://a/b",
        "httpx://a", "", "blob:http://localhost:7777/1", "mailtoo:a", "about:config"})
    EXPECT_EQ(destinationDe(adresse, origine), Destination::nullePart) << adresse;
}

TEST(EssaiNavigation, LePortDUsageSeTaitDansLAdresse) {
  EXPECT_EQ(destinationDe("http://localhost/a", "http://localhost:80"), Destination::cetteFenetre);
  EXPECT_EQ(destinationDe("http://[::1]/", "http://localhost:80"), Destination::cetteFenetre);
  EXPECT_EQ(destinationDe("http://127.0.0.1:80/", "http://localhost"), Destination::cetteFenetre);
  EXPECT_EQ(destinationDe("http://localhost:443/", "http://localhost:443"), Destination::cetteFenetre);
  EXPECT_EQ(destinationDe("https://localhost/", "http://localhost:443"), Destination::navigateur);
  EXPECT_EQ(destinationDe("http://localhost:81/", "http://localhost:80"), Destination::navigateur);
}

TEST(EssaiNavigation, SansPageServieRienNEstIci) {
  EXPECT_EQ(destinationDe("http://localhost:7777/", ""), Destination::navigateur);
}

TEST(EssaiNavigation, UneFenetreNeuveNEstJamaisLaNotre) {
  EXPECT_EQ(destinationDUneFenetreNeuve("http://localhost:7777/"), Destination::navigateur);
  EXPECT_EQ(destinationDUneFenetreNeuve("about:blank"), Destination::nullePart);
  EXPECT_EQ(destinationDUneFenetreNeuve("file:///tmp"), Destination::nullePart);
}

TEST(EssaiLiensSortants, SansGesteAucunNePart) {
  essais::BoucleVirtuelle boucle;
  LiensSortants liens(boucle);
  EXPECT_FALSE(liens.laisserPartir(Geste::aucun));
  EXPECT_TRUE(liens.laisserPartir(Geste::deLUtilisateur));
}

TEST(EssaiLiensSortants, DixEnDixSecondesPartentEtLeOnziemeAttendQueLePremierAitDixSecondes) {
  essais::BoucleVirtuelle boucle;
  LiensSortants liens(boucle);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(liens.laisserPartir(Geste::deLUtilisateur)) << i;
    boucle.avancer(0.5);
  }
  boucle.avancer(4.9);
  EXPECT_FALSE(liens.laisserPartir(Geste::deLUtilisateur));
  boucle.avancer(0.1);
  EXPECT_FALSE(liens.laisserPartir(Geste::aucun)) << "un refus ne compte pas";
  EXPECT_TRUE(liens.laisserPartir(Geste::deLUtilisateur));
  EXPECT_FALSE(liens.laisserPartir(Geste::deLUtilisateur));
  boucle.avancer(0.5);
  EXPECT_TRUE(liens.laisserPartir(Geste::deLUtilisateur));
}

} // namespace
} // namespace keltrove::fenetre
