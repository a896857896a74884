#pragma once
// The fixture of the tests that walk every window the program opens.
#include <gtest/gtest.h>

#include "mock/programwindows.h"
#include "mock/testfolder.h"
#include "mock/testprompt.h"
#include "app/commands.h"
#include "store/appdata.h"

class ProgramWindowsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterProgramWindows();
        data.LoadAll();
        data.settings.StaffList = QStringList{QString(), QStringLiteral("佐藤"), QStringLiteral("鈴木")};
    }
    // The windows registered here must not outlive the test in the program's command table.
    void TearDown() override
    {
        for (Command c : {Command::Uketsuke, Command::Jokyo, Command::SetShop, Command::SetShien})
            UnregisterCommand(c);
    }
    void forEachWindow(const WindowCheck &check) { ForEachProgramWindow(data, check); }

    TestDataFolder folder;
    TestPrompt prompt;
    AppData data{folder.path()};
};
