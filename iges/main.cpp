/*
 * Runs the translator once and returns its exit status.
 */
#include "translator_app.h"

int main() {
    iges::CSTEP_EXEApp app;
    app.InitInstance();
    return app.ExitStatus();
}
