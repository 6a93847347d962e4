/*
 * Hands the command line to run_main and returns its result.
 */
#include "ui/velmor_app.hpp"

int main(int argc, char** argv) {
  return velmor::run_main(argc, argv);
}
