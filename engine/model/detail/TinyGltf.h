#pragma once
// tinygltf as the model reader uses it: the system's nlohmann JSON and
// stb_image, no image writing. Every file that includes tinygltf includes it
// through here, so all see the same options; TinyGltf.cpp compiles it.
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define STBI_NO_STDIO
// tinygltf needs JSON and stb_image declared before it.
// clang-format off
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <tiny_gltf.h>
// clang-format on
