/*
 * Creates the application, loads the main form and runs the event loop.
 */
#include <QApplication>

#include "app/main_form.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quillon::MainForm form;
    form.Load();
    return app.exec();
}
