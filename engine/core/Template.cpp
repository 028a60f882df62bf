/*
 * Turns JSON text or a finished model into a shared, read-only Template and answers simple
 * questions from that model. Parse reports a failure through the log and the caller's error, and
 * returns null.
 */
#include "engine/core/Template.h"

#include "engine/core/TemplateModel.h"
#include "engine/log/Log.h"

namespace zr {

// File "a", path "b", message "c" and via "d" give "a: b: c (nested in d)"; empty parts leave no
// stray separator.
std::string TemplateError::ToString() const {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
  if (!via.empty()) out += " (nested in " + via + ")";
  return out;
}

Template::Template(std::unique_ptr<TemplateModel> model) : _model(std::move(model)) {}
Template::~Template() = default;

std::shared_ptr<const Template> Template::Parse(std::string_view jsonText, std::string file,
                                                TemplateError* error) {
  TemplateError err;
  auto t = detail::CompileTemplate(jsonText, std::move(file), err);
  if (!t) Log::Always(LogLevel::Error, err.ToString());
  // Written on success too, replacing whatever the caller's variable held.
  if (error) *error = std::move(err);
  return t;
}

std::shared_ptr<const Template> Template::FromModel(std::unique_ptr<TemplateModel> model) {
  if (!model) return nullptr;
  return std::shared_ptr<const Template>(new Template(std::move(model)));
}

const std::string& Template::file() const { return _model->file; }
bool Template::isScene() const { return _model->scene; }
int Template::objectCount() const { return static_cast<int>(_model->objects.size()); }
int Template::componentCount() const { return static_cast<int>(_model->components.size()); }

const std::string& Template::rootName() const {
  // Static, so the reference returned for a model without objects stays valid.
  static const std::string none;
  return _model->objects.empty() ? none : _model->objects.front().name;
}

}  // namespace zr
