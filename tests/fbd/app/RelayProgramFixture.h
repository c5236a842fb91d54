// A started QuarnFBD linked to the emulated relay (RelaySettingsFixture.h) whose relay keeps and runs I01 AND
// I02 (B001) driving Q01, as a Write of it leaves it (m_builder holds that program).
#pragma once

#include "RelaySettingsFixture.h"

#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "tests/fbd/link/image/ImageTestSupport.h"
#include "tools/relay-emulator/run/FbdProgramRunner.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fbd::test {

class RelayProgramTest : public RelaySettingsTest {
protected:
    image::test::ProgramBuilder m_builder;
    std::shared_ptr<relayemu::FbdProgramRunner> m_runner = std::make_shared<relayemu::FbdProgramRunner>();

    void SetUp() override {
        RelaySettingsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_builder.Add(2, "I01");
        m_builder.Add(2, "I02");
        m_builder.Add(24, "B001");
        m_builder.In("B001", "1", "I01");
        m_builder.In("B001", "2", "I02");
        m_builder.Out("B001");
        m_builder.Add(5, "Q01");
        m_builder.In("Q01", "1", "B001");
        std::memset(m_builder.program.m_userGlyphs, 0, sizeof m_builder.program.m_userGlyphs);
        KeepOnRelay(3.1f);
        relay.SetProgramRunner(m_runner);
    }

    void TearDown() override {
        if (pView)
            pView->m_session.QuitMonitor(); // joins a poll under way
        RelaySettingsTest::TearDown();
    }

    // Monitor cycles under virtual time until done() holds (a generous deadline for the poll's worker).
    bool PollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            while (pView->m_session.m_monitorWorker.IsRunning() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            env.Time().Advance(400);
            env.Pump();
        }
        return done();
    }

    // Online > Write with the old-data question answered OK and "Write finished" shown: the block, coil and
    // data-register records the relay got, in order.
    std::vector<std::string> WrittenRecords() {
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Ok(); }); // the old data
        env.Respond().ExpectMessageBox("Write finished", IDOK);
        Mark();
        pView->OnOnlineWrite();
        env.Time().Advance(400);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        std::vector<std::string> out;
        for (const std::string& line : Requests(0))
            for (const char* letters : {"DW", "OW", "HW"})
                if (line.rfind(std::string("> <02>?01D") + letters, 0) == 0)
                    out.push_back(line);
        return out;
    }

    // The relay keeps the program's records as a Write for that firmware leaves them.
    void KeepOnRelay(float fFirmware) {
        std::vector<image::ImageFrame> frames;
        image::ImageError error;
        const image::ImageTarget target = image::test::TestTarget(fFirmware);
        ASSERT_TRUE(fFirmware > 2.5f ? image::CProgramImage(m_builder.program, target).BuildRecords(frames, error)
                                     : image::CProgramImageOld(m_builder.program, target).BuildRecords(frames, error));
        for (const image::ImageFrame& f : frames)
            ASSERT_NE(relay.HandleFrame(f.bytes).bytes.substr(0, 2), std::string("\x02%"));
    }
};

} // namespace fbd::test
