// Helpers of the Pictra tests and benchmark: pictures made with QImage in a
// picture folder of their own, and Pictra run from build/bin as a user would,
// its standard output and error captured in a scratch folder beside it.
#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "testing/TempFolder.h"

struct PictraOutcome {
  int nStatus = -1;  // exit status, 128 + the signal when one ended it
  std::string strOut;
  std::string strErr;

  std::string LastLine() const {
    std::istringstream lines(strOut);
    std::string line, last;
    while (std::getline(lines, line)) last = line;
    return last;
  }
};

inline QImage WhitePicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

// Smooth gradients with a fine texture over them, as a photograph has.
inline QImage PhotoLikePicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int texture = ((x * 7919) ^ (y * 104729)) % 32;
      row[x] = qRgb((x * 255 / width + texture) % 256, (y * 255 / height + texture) % 256,
                    ((x + y) * 255 / (width + height) + texture) % 256);
    }
  }
  return picture;
}

class CPictraSandbox {
 public:
  // The picture folder with a trailing "/", as the main tool hands it over.
  std::string Folder() const { return m_pictures.Path() + "/"; }
  std::string File(const std::string& name) const { return m_pictures.File(name); }
  bool Exists(const std::string& name) const { return m_pictures.Exists(name); }
  std::string Read(const std::string& name) const { return m_pictures.Read(name); }
  void Write(const std::string& name, const std::string& bytes) const { m_pictures.Write(name, bytes); }

  bool Save(const QImage& picture, const std::string& name, const char* format = nullptr) const {
    return picture.save(QString::fromStdString(File(name)), format);
  }

  // The names in the picture folder, temporary files included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_pictures.Path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The command line of the main tool: folder, input, output, five parameters.
  std::vector<std::string> Arguments(const std::string& input, const std::string& output, int arrangement,
                                     int method) const {
    return {Folder(), input, output, std::to_string(arrangement), std::to_string(method), "1", "0", "0"};
  }

  void Start(platform::CChildProcess& process, const std::vector<std::string>& args) const {
    platform::ProcessOptions options;
    options.strStdoutPath = m_scratch.File("stdout");
    options.strStderrPath = m_scratch.File("stderr");
    process.Start(ECR_BIN_DIR "/Pictra", args, options);
  }

  PictraOutcome Finish(platform::CChildProcess& process) const {
    PictraOutcome outcome;
    outcome.nStatus = process.Wait();
    outcome.strOut = m_scratch.Read("stdout");
    outcome.strErr = m_scratch.Read("stderr");
    return outcome;
  }

  PictraOutcome Run(const std::vector<std::string>& args) const {
    platform::CChildProcess process;
    Start(process, args);
    return Finish(process);
  }

 private:
  TempFolder m_pictures;
  TempFolder m_scratch;
};
