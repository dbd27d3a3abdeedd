/*
 * Hands argv without the program name to RunSalesCommand; its answer becomes the exit status.
 */
#include <string>
#include <vector>

#include "SalesCommand.h"

int main(int argc, char** argv) { return RunSalesCommand(std::vector<std::string>(argv + 1, argv + argc)); }
