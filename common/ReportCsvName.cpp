#include "common/ReportCsvName.h"

#include "platform/TextCodec.h"

std::wstring ReportCsvName(const std::wstring& reportFileName) {
  std::wstring name = platform::ToUpper(reportFileName);
  for (size_t at = name.find(L".ECR"); at != std::wstring::npos; at = name.find(L".ECR", at + 4))
    name.replace(at, 4, L".CSV");
  return name;
}
