#include <QApplication>

#include "ui/main_window.h"
#include "ui/rename_run_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quillon::MainWindow window;
    new quillon::RenameRunWindow(window);  // owned by the window
    window.show();
    return app.exec();
}
