// Process entry: hands the command line to the driver.
#include "driver/driver.h"

int main(int argc, char** argv) { return tarvel::driver_main(argc, argv); }
