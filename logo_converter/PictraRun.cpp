/*
 * Runs one conversion as a chain of steps, each able to stop with its own result code: check the
 * folder, read the picture into a grey plane, make the dots, arrange the bytes and write the file.
 * Fail stores the message and returns the code, so each step ends in a single return. The file is
 * written only after keepGoing has been asked once more after the last row.
 */
#include "logo_converter/PictraRun.h"

#include "logo_converter/PicturePlane.h"
#include "platform/FileSystem.h"

namespace {

std::string Shown(const std::wstring& path) { return platform::NativePath(path); }

uint32_t Fail(uint32_t result, const std::string& text, std::string& message) {
  message = text;
  return result;
}

}  // namespace

uint32_t RunPictra(const PictraRequest& request, const KeepGoing& keepGoing, std::string& message) {
  if (!platform::GetFileStatus(request.strFolder).bDirectory)
    return Fail(PICTRA_NO_FOLDER, "the picture folder " + Shown(request.strFolder) + " does not exist", message);
  const std::wstring input = platform::ResolveInFolder(request.strFolder, request.strInput);
  GreyPlane_s grey;
  std::string reason;
  // Fit sizes of 0 keep the picture's own size.
  if (!ReadGreyPlane(input, request.nFitWidth, request.nFitHeight, grey, reason))
    return Fail(PICTRA_PICTURE_UNREADABLE, "cannot read the picture " + Shown(input) + ": " + reason, message);

  LogoDots_s dots;
  // The parser has already limited P2 to 0 or 1.
  const auto method = static_cast<DotMethod>(request.anParams[kDotMethodParam]);
  // The extra keepGoing call catches a stop that arrives during the last row, before anything is
  // written.
  if (!MakeDots(grey, method, keepGoing, dots) || !keepGoing())
    return Fail(PICTRA_CANCELLED, "cancelled; no logo file written", message);
  const std::vector<uint8_t> file = ArrangeLogoFile(dots, request.anParams[kArrangementParam]);
  const std::wstring output = platform::JoinPath(request.strFolder, request.strOutput);
  if (!platform::WriteFileAtomic(output, file))
    return Fail(PICTRA_OUTPUT_UNWRITABLE, "cannot write the logo file " + Shown(output), message);
  // For example, "wrote …: 16 x 2 dots, 4 bytes"; the size is width / 8 × height.
  message = "wrote " + Shown(output) + ": " + std::to_string(dots.nWidth) + " x " + std::to_string(dots.nHeight) +
            " dots, " + std::to_string(file.size()) + " bytes";
  return PICTRA_DONE;
}
