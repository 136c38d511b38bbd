// The Wi-Fi module's AT exports on a private network, against a simulated module.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CanaryOutputs.h"
#include "PrivateNetwork.h"
#include "cardsim/WifiModule.h"
#include "zm_sdk_dual_server.h"

namespace {

using Texts = std::vector<std::string>;

// Outputs of ZMDUAL_WIFI_FIELD_MAX bytes, each followed by canary bytes.
struct Outputs : CanaryOutputs {
    explicit Outputs(size_t count) : CanaryOutputs(count, ZMDUAL_WIFI_FIELD_MAX) {}
};

class WifiModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(privnet::Enter(), "");
        StartModule(1);
    }
    // copies: datagrams the module sends per answer.
    void StartModule(int copies) {
        module.reset();
        cardsim::WifiModule::Options o;
        o.address = privnet::kModuleAddress;
        o.copies = copies;
        module = std::make_unique<cardsim::WifiModule>(o);
        ASSERT_TRUE(module->start()) << module->error();
    }
    // "+ok" to everything but query, which goes unanswered.
    void SilentTo(const std::string& query) {
        module->setResponder([query](const std::string& text) -> std::optional<std::string> {
            if (text == query) return std::nullopt;
            return "+ok";
        });
    }
    // "+ok" to everything, answer to the read-back query.
    void AnswerQuery(const std::string& query, const std::string& answer) {
        module->setResponder([query, answer](const std::string& text) -> std::optional<std::string> {
            return text == query ? answer : "+ok";
        });
    }
    int GetNew(Outputs& o) {
        return zmDual_cmd_AT_getWifiSsidPwdNew(o.at(1), o.at(2), o.at(3), o.at(4), o.at(5), o.at(6), o.at(7),
                                               o.at(8), o.at(9), o.at(10), o.at(11));
    }
    std::unique_ptr<cardsim::WifiModule> module;
};

TEST_F(WifiModuleTest, SetUpSendsTheAccessPointSequence) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", "secret12"), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+AP=Shop,4,secret12,11", "AT+AP_IP=192.168.100.1",
                                      "AT+SOCKET=TCPS,0.0.0.0,0,5005", "AT+WMODE=2", "AT+WMODE=2"}));
    EXPECT_EQ(printed.find("secret12"), std::string::npos);

    module->clearTexts();
    ASSERT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", ""), 0);
    ASSERT_GE(module->texts().size(), 2u);
    EXPECT_EQ(module->texts()[1], "AT+AP=Shop,0,,11");
}

TEST_F(WifiModuleTest, SetUpStopsAtTheFirstCommandWithoutOk) {
    SilentTo("AT+AP_IP=192.168.100.1");
    EXPECT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", "secret12"), -1);
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+AP=Shop,4,secret12,11", "AT+AP_IP=192.168.100.1"}));

    module->clearTexts();
    module->setResponder([](const std::string& text) -> std::optional<std::string> {
        if (text.rfind("AT+AP=", 0) == 0) return "+ERROR=-2, bad parameters";
        return "+ok";
    });
    EXPECT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", "secret12"), -1);
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+AP=Shop,4,secret12,11"}));
}

TEST_F(WifiModuleTest, ASecondCopyOfAnAnswerIsNotTakenForTheNextCommand) {
    // Heard on two segments, the module answers every text twice. The copy of one
    // "+ok" is queued during the pause before the next command and must not pass
    // for that command's answer.
    ASSERT_NO_FATAL_FAILURE(StartModule(2));
    SilentTo("AT+AP_IP=192.168.100.1");
    EXPECT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", "secret12"), -1);
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+AP=Shop,4,secret12,11", "AT+AP_IP=192.168.100.1"}));
}

TEST_F(WifiModuleTest, TextsThatWouldChangeTheCommandSendNothing) {
    const std::string ssid256(256, 's');
    const std::string ssid255(255, 's');
    struct Case {
        const char* ssid;
        const char* password;
    } cases[] = {
        {ssid256.c_str(), "pw"}, {"Shop", ssid256.c_str()}, {"Shop", "a,b"},  {"Shop\r\nAT+WMODE=1", "pw"},
        {"Shop", "pw\n"},        {"Sh\x01op", "pw"},        {nullptr, "pw"},  {"Shop", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zmDual_cmd_AT_setWifiSsidPwd(c.ssid, c.password), -1);
    }
    EXPECT_EQ(module->texts(), Texts{});
    ASSERT_EQ(zmDual_cmd_AT_setWifiSsidPwd(ssid255.c_str(), "pw"), 0);
    EXPECT_EQ(module->texts().at(1), "AT+AP=" + ssid255 + ",4,pw,11");
}

TEST_F(WifiModuleTest, ReadBackOfNameAndPassword) {
    AnswerQuery("AT+INQUIRY", "Shop,secret12,4,11,0123456789abcdefghij");
    Outputs o(2);
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_cmd_AT_getWifiSsidPwd(o.at(1), o.at(2)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+INQUIRY"}));
    EXPECT_EQ(o.text(1), "Shop");
    EXPECT_EQ(o.text(2), "secret12");

    AnswerQuery("AT+INQUIRY", "Shop,secret12,4,11,0123456789abcdefg");  // 37 bytes
    EXPECT_EQ(zmDual_cmd_AT_getWifiSsidPwd(o.at(1), o.at(2)), 2);

    AnswerQuery("AT+INQUIRY", "Shop,secret12,4,11,0123456789abcdefghij");
    EXPECT_EQ(zmDual_cmd_AT_getWifiSsidPwd(nullptr, nullptr), 0);
}

TEST_F(WifiModuleTest, ReadBackOfParametersByMode) {
    struct Case {
        const char* name;
        std::string answer;
        std::array<std::string, 11> expected;
    } cases[] = {
        {"mode 1", "1,sta-ssid-name,sta-password-1,4,and the rest, with commas",
         {"1", "", "", "4", "and the rest, with commas", "", "", "sta-ssid-name", "sta-password-1", "", ""}},
        {"mode 2", "2,ap-name,ap-password,11,4,192.168.100.1,TCPS,0.0.0.0,0,5005",
         {"2", "ap-name", "ap-password", "192.168.100.1", "TCPS,0.0.0.0,0,5005", "11", "4", "", "", "", ""}},
        {"mode 3", "3,ap,apw,11,4,ip,port,sta,spw,x,last field",
         {"3", "ap", "apw", "ip", "port", "11", "4", "sta", "spw", "x", "last field"}},
        {"mode 2, only three commas", "2,ssid-of-the-module,the-password,rest",
         {"2", "ssid-of-the-module", "the-password", "", "", "", "", "", "", "", ""}},
        {"a 300-byte last field is cut at the output size", "1,a,b,c," + std::string(300, 'r'),
         {"1", "", "", "c", std::string(ZMDUAL_WIFI_FIELD_MAX, 'r'), "", "", "a", "b", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerQuery("AT+CHECKPAR", c.answer);
        Outputs o(11);
        ASSERT_EQ(GetNew(o), 0);
        for (size_t i = 0; i < 11; ++i) EXPECT_EQ(o.text(i + 1), c.expected[i]) << "output " << i + 1;
    }
    AnswerQuery("AT+CHECKPAR", std::string(37, 'x'));
    Outputs o(11);
    EXPECT_EQ(GetNew(o), 2);
    EXPECT_EQ(o.text(1), "");
}

TEST_F(WifiModuleTest, AFailedReadBackPrintsItsLine) {
    // A short answer without "OK" fails the receive at once.
    module->setResponder([](const std::string& text) -> std::optional<std::string> {
        return text == "AT" ? std::optional<std::string>("+ok") : std::optional<std::string>("ERR");
    });
    Outputs o(11);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_cmd_AT_getWifiSsidPwd(o.at(1), o.at(2)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cmd_AT_getWifiSsidPwd return data err\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetNew(o), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "zmDual_cmd_AT_getWifiSsidPwdNew return data err\n");
    for (size_t i = 1; i <= 11; ++i) EXPECT_EQ(o.text(i), "");
}

TEST_F(WifiModuleTest, SilentModuleAfterTheProbeGivesMinusOneAndTheLine) {
    module->setResponder([](const std::string& text) -> std::optional<std::string> {
        if (text == "AT") return "+ok";
        return std::nullopt;
    });
    Outputs o(11);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetNew(o), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "zmDual_cmd_AT_getWifiSsidPwdNew return data err\n");
    for (size_t i = 1; i <= 11; ++i) EXPECT_EQ(o.text(i), "");
    EXPECT_EQ(module->texts(), (Texts{"AT", "AT+CHECKPAR"}));
}

// A module that answers nothing, not even "AT", hears nothing after it: no
// access-point name and password broadcast, no read-back query.
TEST_F(WifiModuleTest, SilentModuleReceivesOnlyTheProbe) {
    module->setResponder([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_cmd_AT_setWifiSsidPwd("Shop", "secret12"), -1);
    EXPECT_EQ(module->texts(), Texts{"AT"});

    module->clearTexts();
    Outputs o(11);
    EXPECT_EQ(GetNew(o), -1);
    EXPECT_EQ(module->texts(), Texts{"AT"});
    for (size_t i = 1; i <= 11; ++i) EXPECT_EQ(o.text(i), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the probe's failure, no read-back line
}

}  // namespace
