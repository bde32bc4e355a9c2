// The yardstick of the command line's start-up: the least a Qt Core program
// does, built like the program.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::puts("yardstick 0.1.0");
    return 0;
}
