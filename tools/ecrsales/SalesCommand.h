// ecrsales: the command line of the sales store, for scripts.
#pragma once

#include <string>
#include <vector>

// Exit codes.
enum SalesExit { SALES_OK = 0, SALES_USAGE = 1, SALES_SKIPPED = 2, SALES_FAILED = 3 };

// Runs the command line (argv without the program name) and answers the exit code.
int RunSalesCommand(const std::vector<std::string>& arguments);
