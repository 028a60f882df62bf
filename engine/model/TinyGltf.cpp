// The one place tinygltf's implementation (and stb_image's, which decodes
// model textures) is compiled. Nothing here touches the file system:
// Model.cpp hands tinygltf file callbacks that read only inside resources/.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#include "engine/model/detail/TinyGltf.h"
