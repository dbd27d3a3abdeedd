// Keyvane: shows the register's keyboard as programmed and prints the key
// legends. Started by the main tool with the caption folder and the language
// code; finds the data through Tillora.ini in the current folder.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "keyboard_layout/KeyboardSession.h"
#include "keyboard_layout/keyvane/KeyvaneArgs.h"
#include "keyboard_layout/keyvane/KeyvaneWindow.h"
#include "keyboard_layout/keyvane/LegendPrinter.h"

namespace {

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A sheet written to a file needs no display, and must not fail for want of one.
void DrawOffscreenUnlessTold() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "Keyvane: %s\n", message.c_str());
  return code;
}

// The settings with the caption folder and language of the command line when given.
TilloraSettings SettingsFor(const KeyvaneArgs& args) {
  TilloraSettings settings = ReadTilloraSettings();
  if (!args.strCaptionFolder.empty()) settings.strCapPath = args.strCaptionFolder;
  if (!args.strLanguage.empty()) settings.strLanguage = args.strLanguage;
  return settings;
}

bool OpenSession(CKeyboardSession& session, const TilloraSettings& settings, std::string& error) {
  if (!session.Open(settings, settings.strCapPath, settings.strLanguage, error)) return false;
  if (!session.Warning().empty()) std::fprintf(stderr, "Keyvane: %s\n", session.Warning().c_str());
  return true;
}

int WritePdf(int argc, char** argv, const KeyvaneArgs& args) {
  DrawOffscreenUnlessTold();
  QGuiApplication application(argc, argv);
  const TilloraSettings settings = SettingsFor(args);
  CKeyboardSession session;
  std::string error;
  if (!OpenSession(session, settings, error)) return Fail(KEYVANE_NO_DATA, error);
  const CLegendSheet sheet(session.Layout(), settings.dKeyPitchMm, session.Title());
  QString failure;
  if (!WriteLegendPdf(sheet, QString::fromStdWString(args.strPdfPath), failure))
    return Fail(KEYVANE_NOT_WRITTEN, failure.toStdString());
  return KEYVANE_OK;
}

int ShowWindow(int argc, char** argv, const KeyvaneArgs& args) {
  if (!HasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    return Fail(KEYVANE_NO_DISPLAY, "no display to show the window on (DISPLAY or WAYLAND_DISPLAY); "
                               "Keyvane --pdf FILE CAPTION_FOLDER LANGUAGE writes the legends without one");
  QApplication application(argc, argv);
  const TilloraSettings settings = SettingsFor(args);
  CKeyboardSession session;
  std::string error;
  if (!OpenSession(session, settings, error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Keyvane"), QString::fromStdString(error));
    return Fail(KEYVANE_NO_DATA, error);
  }
  CKeyvaneWindow window(session.Layout(), QString::fromStdWString(session.Title()), settings);
  window.show();
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  KeyvaneArgs args;
  std::string error;
  if (!ParseKeyvaneArgs(argc, argv, args, error)) return Fail(KEYVANE_USAGE, error + " (Keyvane --help)");
  if (args.bHelp) {
    std::fputs(KeyvaneUsage(), stdout);
    return KEYVANE_OK;
  }
  return args.strPdfPath.empty() ? ShowWindow(argc, argv, args) : WritePdf(argc, argv, args);
}
