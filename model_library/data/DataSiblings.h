// What the checks of one data object need to know of the library's other
// objects. The library's application object hands it to the objects whose
// checks look beyond their own file, so that no object reaches for a global.
#pragma once

class CEcrData;

class CDataSiblings {
 public:
  // Highest department number other tables may refer to.
  virtual int DepartmentLimit() = 0;
  // The program-mode object, whose options change some PLU limits.
  virtual CEcrData& ProgramMode() = 0;

 protected:
  ~CDataSiblings() = default;
};
