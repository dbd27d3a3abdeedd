// The converter's command line and its answer: the name of the logo file it
// is asked to write, its argument list, and the result code read back from
// its output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture the composer saves for the converter, in the picture folder.
constexpr const wchar_t* kPictraInputName = L"temp.bmp";
// The picture name handed over when no picture was chosen.
constexpr const wchar_t* kNoPictureName = L"Blunk.bmp";
constexpr int kPictraParamCount = 5;

// The logo file name for a picture: the picture's name upper-cased, its
// extension replaced by "_" + the logo code + ".ECR" (logo.bmp and E7H give
// LOGO_E7H.ECR). Any extension goes, so that a PNG or JPEG picture never
// names the converter's output after itself.
std::wstring LogoOutputName(const std::wstring& pictureName, const std::wstring& logoCode);

// The converter's arguments: the picture folder with one trailing "/",
// the input picture, the output name and the five logo parameters.
std::vector<std::string> PictraArguments(const std::wstring& pictureFolder, const std::wstring& outputName,
                                         const int (&params)[kPictraParamCount]);

// The result code of a finished converter: the code of its last
// "result 0x%08x" line, or, when it printed none, the code its exit status
// stands for.
uint32_t PictraResultFromRun(const std::string& output, int exitStatus);
