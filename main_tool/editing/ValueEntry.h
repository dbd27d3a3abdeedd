// What the grid and the record card share about the values of a table: which
// values there are and how they are shown. Entered values go through
// EnterValue of common/EntryCheck.h, the path ecrtool takes too.
#pragma once

#include <QString>
#include <string>

#include "model_library/contract/CaptionManagerBase.h"
#include "model_library/contract/EcrData.h"

// True when the table has rows to show and store values in.
bool HasRows(const stTable_t& table);
// True when (field, record) names a value of the table.
bool IsValueOf(const stTable_t& table, int field, int record);

// The stored value formatted for display; false (text untouched) when the
// table has no rows or there is no such value.
bool FormatStoredValue(const stTable_t& table, int field, int record, std::wstring& text);

// The caption of a field or a table: its caption in the caption file
// (WND_TABLE_CAPTIONS), else the descriptor's own.
QString FieldCaption(CCaptionManagerBase* captions, const stField_t& field);
QString TableCaption(CCaptionManagerBase* captions, const stTable_t& table);
