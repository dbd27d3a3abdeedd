// The fixture of the ecrtool tests: a demo data folder written by ecrdemo,
// and ecrtool run against it as a user runs it.
#pragma once

#include <gtest/gtest.h>

#include "testing/ProgramRun.h"
#include "testing/TransferHarness.h"
#include "testing/TempFolder.h"

class EcrToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramResult demo = RunProgram("ecrdemo", {data.Path()}, scratch.Path());
    ASSERT_EQ(0, demo.nExitCode) << demo.strErr;
  }
  ProgramResult Tool(std::vector<std::string> args) { return RunProgram("ecrtool", args, scratch.Path()); }
  // The value of a cell, without the line end.
  std::string Get(const std::string& object, const std::string& table, const std::string& row,
                  const std::string& field) {
    ProgramResult result = Tool({"get", data.Path(), object, table, row, field});
    EXPECT_EQ(0, result.nExitCode) << result.strErr;
    if (!result.strOut.empty() && result.strOut.back() == '\n') result.strOut.pop_back();
    return result.strOut;
  }

  TempFolder data;
  TempFolder scratch;
};
