// The yardstick of start-up: a bare Qt window, built like the program.
#include "app/StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(600, 340);
    StartupProbe::watch(window);
    window.show();
    return QApplication::exec();
}
