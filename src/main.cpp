// The Rehabilitation Medicine program.
#include "app/Startup.h"

int main(int argc, char** argv)
{
    return app::RunProgram(argc, argv);
}
