// Cutting the Wi-Fi module's read-back answers into the caller's outputs.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "CanaryOutputs.h"
#include "commands/WifiAnswer.h"

namespace {

constexpr char kCanary = CanaryOutputs::kFill;

struct Outputs : CanaryOutputs {
    Outputs() : CanaryOutputs(kWifiOutputs, kWifiFieldMax) {}
};

void Take(const std::string& answer, Outputs& o) {
    TakeModuleParameters(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), o.pointers());
}

struct ModeCase {
    const char* name;
    std::string answer;
    std::array<const char*, kWifiOutputs> expected;  // outputs 1..11, "" = untouched
};

TEST(WifiAnswer, ModuleParametersGoToOutputsByMode) {
    const ModeCase cases[] = {
        {"mode 1", "1,f2,f3,f4,rest,with,commas",
         {"1", "", "", "f4", "rest,with,commas", "", "", "f2", "f3", "", ""}},
        {"mode 2", "2,a,b,c,d,e,tail,x",
         {"2", "a", "b", "e", "tail,x", "c", "d", "", "", "", ""}},
        {"mode 3", "3,a,b,c,d,e,f,g,h,i,rest",
         {"3", "a", "b", "e", "f", "c", "d", "g", "h", "i", "rest"}},
        {"mode 2, three commas: the open last field is not delivered",
         "2,ssid-name-abcdefgh,password-xyz,unclosed",
         {"2", "ssid-name-abcdefgh", "password-xyz", "", "", "", "", "", "", "", ""}},
        {"unknown mode fills output 1 only", "7,a,b,c,d,e,f,g,h,i,j,k",
         {"7", "", "", "", "", "", "", "", "", "", ""}},
        {"mode compared as exact text", "22,a,b,c,d,e,f",
         {"22", "", "", "", "", "", "", "", "", "", ""}},
        {"no comma: nothing is delivered", "2 and no separator anywhere in it",
         {"", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outputs o;
        Take(c.answer, o);
        for (size_t i = 0; i < kWifiOutputs; ++i) {
            EXPECT_EQ(o.text(i + 1), c.expected[i]) << "output " << i + 1;
        }
    }
}

TEST(WifiAnswer, LongFieldsAreCappedAndNullOutputsSkipped) {
    const std::string big(300, 'z');
    Outputs o;
    Take("1," + big + ",f3,f4," + big, o);
    EXPECT_EQ(o.text(8), std::string(kWifiFieldMax, 'z'));
    EXPECT_EQ(o.text(5), std::string(kWifiFieldMax, 'z'));
    EXPECT_EQ(o.text(9), "f3");

    std::array<char*, kWifiOutputs> none{};
    const std::string answer = "3,a,b,c,d,e,f,g,h,i,rest";
    TakeModuleParameters(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), none.data());
}

TEST(WifiAnswer, SsidAndPasswordAreTheFirstTwoClosedFields) {
    struct Case {
        std::string answer;
        const char* ssid;
        const char* password;
    } cases[] = {
        {"Shop,secret12,4,11,more", "Shop", "secret12"},
        {"Shop,secret12", "Shop", ""},
        {",,", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CanaryOutputs o(2, kWifiFieldMax);
        char* ssid = o.at(1);
        char* pwd = o.at(2);
        TakeSsidPassword(reinterpret_cast<const uint8_t*>(c.answer.data()), c.answer.size(), ssid, pwd);
        EXPECT_EQ(std::string(ssid, std::strlen(c.ssid)), c.ssid);
        EXPECT_EQ(ssid[std::strlen(c.ssid)], kCanary);
        EXPECT_EQ(std::string(pwd, std::strlen(c.password)), c.password);
        EXPECT_EQ(pwd[std::strlen(c.password)], kCanary);
    }
}

TEST(WifiAnswer, TextsThatWouldChangeTheCommandAreRefused) {
    EXPECT_TRUE(IsSafeWifiText(""));
    EXPECT_TRUE(IsSafeWifiText("Shop 2.4G \"x\""));
    EXPECT_TRUE(IsSafeWifiText(std::string(255, 'a').c_str()));
    EXPECT_FALSE(IsSafeWifiText(std::string(256, 'a').c_str()));
    for (const char* bad : {"a,b", "a\rb", "a\nAT+WMODE=1", "\t", "\x7f"}) {
        EXPECT_FALSE(IsSafeWifiText(bad)) << bad;
    }
    EXPECT_FALSE(IsSafeWifiText(nullptr));
    EXPECT_EQ(BuildAccessPointCommand("Shop", "secret12"), "AT+AP=Shop,4,secret12,11");
    EXPECT_EQ(BuildAccessPointCommand("Shop", ""), "AT+AP=Shop,0,,11");
}

}  // namespace
