#pragma once
// A tiny valid glTF model, built as JSON so tests can break one thing at a
// time: one triangle skinned to one bone, with a clip moving the bone.
//   nodes: 0 "Root" (children 1, 2), 1 "Skin" (mesh 0, skin 0), 2 "Bone"
//   buffer 0 (embedded as a data URI unless given a file name), 136 bytes:
//     view 0  positions    bytes 0..36    accessor 0 VEC3 float x3
//     view 1  joints       bytes 36..48   accessor 1 VEC4 ubyte x3
//     view 2  weights      bytes 48..96   accessor 2 VEC4 float x3
//     view 3  indices      bytes 96..102  accessor 3 SCALAR ushort x3
//     view 4  times        bytes 104..112 accessor 4 SCALAR float x2
//     view 5  translations bytes 112..136 accessor 5 VEC3 float x2
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zr::test {

inline std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The buffer's bytes; `joint` is the first vertex's joint, `index` the
// triangle's last index.
inline std::vector<uint8_t> TinyGltfBuffer(uint8_t joint = 0, uint16_t index = 2) {
  std::vector<uint8_t> b(136, 0);
  auto floats = [&](size_t at, std::initializer_list<float> v) {
    for (float f : v) {
      std::memcpy(&b[at], &f, 4);
      at += 4;
    }
  };
  floats(0, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  b[36] = joint;
  floats(48, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  const uint16_t idx[3] = {0, 1, index};
  std::memcpy(&b[96], idx, 6);
  floats(104, {0.0f, 1.0f});
  floats(112, {0, 0, 0, 0, 2, 0});
  return b;
}

inline nlohmann::json TinyGltf(const std::vector<uint8_t>& buffer = TinyGltfBuffer(),
                               const std::string& bufferFile = "") {
  using nlohmann::json;
  json views = json::array();
  const int ranges[6][2] = {{0, 36}, {36, 12}, {48, 48}, {96, 6}, {104, 8}, {112, 24}};
  for (auto& r : ranges) views.push_back({{"buffer", 0}, {"byteOffset", r[0]}, {"byteLength", r[1]}});
  json accessors = json::array({
      {{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
      {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}},
      {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
      {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
      {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}},
      {{"bufferView", 5}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
  });
  json buf = {{"byteLength", buffer.size()}};
  buf["uri"] = bufferFile.empty() ? "data:application/octet-stream;base64," + Base64(buffer) : bufferFile;
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", json::array({{{"nodes", json::array({0})}}})},
      {"nodes", json::array({{{"name", "Root"}, {"children", json::array({1, 2})}},
                             {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}},
                             {{"name", "Bone"}, {"translation", json::array({0, 1, 0})}}})},
      {"meshes",
       json::array({{{"name", "Tri"},
                     {"primitives",
                      json::array({{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}}},
                                    {"indices", 3},
                                    {"material", 0}}})}}})},
      {"materials",
       json::array(
           {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", json::array({1, 0, 0, 1})}}}}})},
      {"skins", json::array({{{"joints", json::array({2})}}})},
      {"animations",
       json::array({{{"name", "Move"},
                     {"channels",
                      json::array({{{"sampler", 0}, {"target", {{"node", 2}, {"path", "translation"}}}}})},
                     {"samplers", json::array({{{"input", 4}, {"output", 5}}})}}})},
      {"buffers", json::array({buf})},
      {"bufferViews", views},
      {"accessors", accessors},
  };
}

}  // namespace zr::test
