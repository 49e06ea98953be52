#include "app/program.h"

#include "app/dispatch.h"
#include "app/forms.h"
#include "app/main_form.h"
#include "app/placeholder_forms.h"
#include "app/podklad_form.h"
#include "frame/application.h"
#include "frame/forms/sign_in_dialog.h"
#include "frame/globals.h"
#include "html/images/image_loading.h"
#include "platform/dialogs.h"
#include "platform/screen.h"

#include <QApplication>

namespace {

const char8_t* const kDpiAdvice =
    u8"Zalecamy aby czcionka w systemie była ustawiona jako: \"Mała czcionka\" (96 dpi). Niektóre elementy "
    u8"programu mogą wyświetlać się niepoprawnie.";
const char8_t* const kResolutionMessage = u8"Program wymaga rozdzielczości minimum 1024x768.";

}  // namespace

int RunStartUp() {
  // Pictures loaded by name decode PNG files with the HTML engine's decoder.
  InitImageUnit();
  CreateForms();
  if (StartUpFailed()) return 1;

  const platform::ScreenInfo screen = platform::PrimaryScreen();
  if (platform::ScreenNot96Dpi(screen)) platform::ShowMessage(QString::fromUtf8(kDpiAdvice));
  if (platform::ScreenTooSmall(screen)) {
    platform::ShowMessage(QString::fromUtf8(kResolutionMessage));
    ApplicationTerminate();
    return 1;
  }
  if (ApplicationTerminated()) return 0;
  InstallDispatch();
  PodkladForm->show();
  // The sign-in decides whether the run goes on: its end button ends the
  // program, a signed-in user gets the main window.
  Form9->ShowModal();
  if (ApplicationTerminated() || UserDir.empty()) {
    ApplicationTerminate();
    return 0;
  }
  Main_Form->show();
  return 0;
}

int RunProgram(int argc, char** argv) {
  platform::UseDevicePixels();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexavo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Lexavo"));
  int rc = RunStartUp();
  if (rc == 0 && !ApplicationTerminated()) rc = app.exec();
  DestroyForms();
  return rc;
}
