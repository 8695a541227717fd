#include "session/site.h"

#include <gtest/gtest.h>

namespace tarqo {
namespace {

TEST(SiteOf, IsSchemeAndHost) {
  EXPECT_EQ(siteOf("https://example.com"), "https://example.com");
  EXPECT_EQ(siteOf("https://example.com/"), "https://example.com");
}

TEST(SiteOf, DropsPathQueryAndFragment) {
  EXPECT_EQ(siteOf("https://example.com/a/b?c=d#e"), "https://example.com");
  EXPECT_EQ(siteOf("https://example.com?c=d"), "https://example.com");
  EXPECT_EQ(siteOf("https://example.com#e"), "https://example.com");
}

TEST(SiteOf, TakesWhatBrowsersLeaveUnescapedAfterTheHost) {
  for (const char* rest : {"/{id}", "?family=A|B", "?q=\"x\"", "/a^b`c", "/a\\b", "#<here>"}) {
    EXPECT_EQ(siteOf(std::string("https://example.com") + rest), "https://example.com") << rest;
  }
}

TEST(SiteOf, KeepsAPortThatIsNamed) {
  EXPECT_EQ(siteOf("https://example.com:8443/x"), "https://example.com:8443");
  EXPECT_EQ(siteOf("https://example.com:443"), "https://example.com:443")
      << "no default is dropped";
  EXPECT_EQ(siteOf("https://example.com:00080"), "https://example.com:80");
  EXPECT_EQ(siteOf("https://example.com:0"), "https://example.com:0");
}

TEST(SiteOf, NamesNoPortWhereNoneIsWritten) {
  EXPECT_EQ(siteOf("https://example.com:/x"), "https://example.com");
}

TEST(SiteOf, KeepsTheCaseOfSchemeAndHost) {
  EXPECT_EQ(siteOf("HTTPS://Example.COM:8443/Path?Query"), "HTTPS://Example.COM:8443");
}

TEST(SiteOf, DropsUserAndPassword) {
  EXPECT_EQ(siteOf("https://user:pass@example.com/"), "https://example.com");
}

TEST(SiteOf, TakesEverySchemeWithAHost) {
  EXPECT_EQ(siteOf("file://server/share/a.txt"), "file://server");
  EXPECT_EQ(siteOf("x-app+1.0://host"), "x-app+1.0://host");
}

TEST(SiteOf, TakesTheFirstAndTheLastOfLettersAndDigits) {
  for (const char* site : {"a://h", "z://h", "A://h", "Z://h", "s09://h", "https://h:9"}) {
    EXPECT_EQ(siteOf(site), site);
  }
}

TEST(SiteOf, IsNoneWhenASchemeBeginsWithANeighbourOfTheLetters) {
  for (const char* text : {"`://h", "{://h", "@://h", "[://h", "0://h", "9://h"}) {
    EXPECT_EQ(siteOf(text), std::nullopt) << text;
  }
}

TEST(SiteOf, TakesAnAddressInBrackets) {
  EXPECT_EQ(siteOf("http://[::1]:3000/x"), "http://[::1]:3000");
}

TEST(SiteOf, IsNoneWithoutSchemeOrHost) {
  for (const char* text :
       {"", "example.com", "example.com/path", "//example.com", "localhost:3000",
        "https:", "https://", "https:///path", "https://:80", "about:blank", "file:///Users/a.txt",
        "mailto:a@b.c", "://example.com", "1a://b", "https:/example.com"}) {
    EXPECT_EQ(siteOf(text), std::nullopt) << text;
  }
}

TEST(SiteOf, IsNoneForTextThatIsNoAddress) {
  for (const char* text :
       {"https://exa mple.com", " https://example.com", "https://example.com ", "https://a\tb",
        "https://a\nb", "https://a<b>", "https://a\"b", "https://a|b/", "https://a{b}/",
        "https://evil\\@example.com", "https://a\\b/", "https://a/b c", "https://a?b\tc",
        "https://example.com:80a", "https://[::1", "https://[::1]x", "not an address at all"}) {
    EXPECT_EQ(siteOf(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tarqo
