// What the transfer dialog takes from the program before a run: the
// transfer settings of Tillora.ini and the rows of the model library's data
// objects as the main tool has the library bound.
#pragma once

#include <string>
#include <vector>

#include "exchange/TransferRow.h"

class CModelLibrary;

struct TransferProfile {
  std::wstring strProgram;  // [EXEC PATH] Sendrix
  int nPortNo = 0;          // [COM SETTING] PortNo: the position in the port list
  long nBaudRate = 19200;   // [COM SETTING] BaudRate
  std::wstring strReceiveAnimation;  // [COM SETTING] SAnime
  std::wstring strSendAnimation;     // [COM SETTING] RAnime
  std::string strExtraPorts;         // [COM SETTING] ExtraPorts, ";"-separated
};

TransferProfile ReadTransferProfile(const std::wstring& iniPath);
// Remembers the chosen port's position for the next opening.
void SavePortNo(const std::wstring& iniPath, int portNo);

// Every register file and logo object as a table row (at most 12), every
// report kind of the report store but the real-time journal as a report row
// (at most 24); tables first. Rows start unchecked.
std::vector<exchange::TransferRow> TransferRowsOf(CModelLibrary& library);
