// ecrtool's exchange with the register: send, receive and ports.
#pragma once

// When the command line holds one of these commands, runs it and gives its
// exit status in `status`; false leaves the command line to the other commands.
bool RunTransferCommand(int argc, char** argv, int& status);

// The help section of these commands.
const char* TransferUsageText();
