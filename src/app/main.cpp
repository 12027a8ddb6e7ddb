/*
 * Initialises the application, has it create Form1, then returns Run's result.
 */
#include "app/application.h"
#include "citac/tform1.h"

#include <memory>

std::unique_ptr<citac::TForm1> Form1;

int main() {
    app::Application Application;
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
