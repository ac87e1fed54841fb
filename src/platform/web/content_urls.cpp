#include "platform/web/content_urls.h"

namespace web {

std::string ContentUrl(std::string_view relativePath) { return "content/" + std::string(relativePath); }

}  // namespace web
