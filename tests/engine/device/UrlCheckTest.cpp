#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/device/UrlCheck.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

TEST(UrlCheck, AcceptsPlainWebLinks) {
    for (const char* url : {
             "https://example.com",
             "http://example.com/",
             "https://www.example.com/studio/page?id=12&lang=en#top",
             "HTTPS://Example.COM/Path",
             "https://example.com:8443/x",
             "http://[::1]:8080/local",
             "https://sub-domain.example.co.uk/a%20b",
         })
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
}

TEST(UrlCheck, RefusesOtherSchemesAndLookalikes) {
    std::string tooLong = "https://example.com/" + std::string(2100, 'a');
    for (const std::string& url : std::vector<std::string>{
             "",
             "file:///etc/passwd",
             "javascript:alert(1)",
             "mailto:studio@example.com",
             "fb://page/12345", // an app deep link
             "data:text/html,<b>hi</b>",
             "ftp://example.com/file",
             "httpx://example.com",
             "http:/example.com", // one slash
             "http:example.com",
             "https:///example.com", // no host
             "http://",
             "https://?q=1",
             " https://example.com", // leading blank
             "https://example.com ", // trailing blank
             "https://example.com\n",
             "https://exa mple.com",
             "https://ex\tample.com",
             "https://user@evil.example", // user-info before the host
             "https://example.com@evil.example/",
             "https:\\\\evil.example",
             "https://evil.example\\@example.com",
             "https://ex\xc3\xa4mple.com", // raw non-ASCII
             "https://example.com:0/",
             "https://example.com:99999/",
             "https://example.com:80a/",
             "https://example.com:/",
             "https://.example.com",
             "https://-example.com",
             "https://exa..mple.com",
             "https://[zz::1]/",
             tooLong,
         })
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
}

TEST(UrlCheck, SchemeIsReadOnlyWhenWellFormed) {
    EXPECT_EQ(UrlScheme("https://x"), "https");
    EXPECT_EQ(UrlScheme("javascript:alert(1)"), "javascript");
    EXPECT_EQ(UrlScheme(" https://x"), "");
    EXPECT_EQ(UrlScheme("no scheme here"), "");
    EXPECT_EQ(UrlScheme(":x"), "");
}

TEST(DeviceOpenUrl, HandsOnlyCheckedLinksToTheOpener) {
    audiotest::TempDir dir;
    std::vector<std::string> opened;
    DeviceOptions options;
    options.dataDir = dir.Path().string();
    options.urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    Device device(options);

    LogCapture log;
    EXPECT_TRUE(device.OpenUrl("https://example.com/studio"));
    EXPECT_EQ(log.Lines().size(), 0u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/studio");

    struct Refused {
        const char* url;
        const char* named; // what the warning may name
    };
    for (Refused r :
         {Refused{"javascript:alert(document.cookie)", "'javascript:'"},
          Refused{"file:///etc/passwd", "'file:'"}, Refused{" https://example.com", "not a plain"},
          Refused{"https://user:secret@example.com", "'https:'"}}) {
        LogCapture refused;
        EXPECT_FALSE(device.OpenUrl(r.url)) << r.url;
        EXPECT_EQ(refused.Count(LogLevel::Warning), 1u) << r.url;
        EXPECT_TRUE(refused.Contains(r.named)) << r.url;
        EXPECT_FALSE(refused.Contains("secret")) << "a refused link is not repeated in the log";
        EXPECT_FALSE(refused.Contains("cookie"));
    }
    EXPECT_EQ(opened.size(), 1u) << "refused links never reach the opener";
}

TEST(DeviceOpenUrl, ReportsTheOpenersAnswer) {
    audiotest::TempDir dir;
    DeviceOptions options;
    options.dataDir = dir.Path().string();
    options.urlOpener = [](const std::string&) { return false; };
    Device device(options);
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
}
