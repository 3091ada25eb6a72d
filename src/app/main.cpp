#include "app/EditorWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KESTA"));
    TEditorWindow window;
    window.show();
    return app.exec();
}
