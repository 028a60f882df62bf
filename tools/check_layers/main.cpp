// check_layers ROOT [TABLE]: refuses every #include of the tree that the
// table of allowed edges (cmake/layers.txt) does not allow, one line each with
// the file, the line and the rule. Exits 1 when any include is refused.
#include <iostream>
#include <string>
#include <vector>

#include "tools/check_layers/CheckLayers.h"

int main(int argc, char** argv) {
  return ziprail::layers::RunCheckLayers(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                         std::cerr);
}
