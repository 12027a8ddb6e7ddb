#include "citac/tform1.h"
#include "qt/application.h"

#include <memory>

std::unique_ptr<citac::TForm1> Form1;

int main() {
    qt::Application Application;
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
