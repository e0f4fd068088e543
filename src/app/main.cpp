#include <QApplication>
#include <QLabel>

#include "platform/program_info.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel placeholder(quillon::ApplicationTitle());
    placeholder.setWindowTitle(quillon::ApplicationTitle());
    placeholder.show();
    return app.exec();
}
