/*
 * Turns one finished reply into up to three ready-to-send forms, plain, gzip and brotli, each made
 * when first needed and then shared by later answers. The constructor settles the tags and whether
 * to compress; answer() picks a form from the request's fields and returns either a 304 without a
 * body or the form that sent() built.
 */
#include "service/http/kept_reply.h"

#include <algorithm>

#include "service/http/field_spaces.h"

namespace codeswap {

namespace {

// "\"tag\"" as "\"tag-gzip\"": each form's tag differs and still says which reply it is.
std::string form_tag(const std::string& etag, ContentCoding coding) {
  // Anything shorter than two quotes has no closing quote to insert before; an empty tag stays
  // empty, which later means no ETag field.
  if (etag.size() < 2 || coding == ContentCoding::Identity) return etag;
  return etag.substr(0, etag.size() - 1) + "-" + std::string(coding_name(coding)) + "\"";
}

}  // namespace

bool names_entity_tag(std::string_view if_none_match, std::string_view etag) {
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    std::string_view tag = without_field_spaces(if_none_match.substr(0, comma));
    if_none_match =
        comma == std::string_view::npos ? std::string_view() : if_none_match.substr(comma + 1);
    if (tag == "*") return true;
    // The weak mark is ignored: W/"a" matches "a".
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == etag) return true;
  }
  return false;
}

KeptReply::KeptReply(ServiceReply reply) : plain_(std::move(reply)) {
  compressible_ = plain_.body.size() >= kMinCompressedBytes;
  const auto etag = std::find_if(plain_.headers.begin(), plain_.headers.end(),
                                 [](const auto& header) { return header.first == "ETag"; });
  if (etag != plain_.headers.end()) {
    for (const auto coding :
         {ContentCoding::Identity, ContentCoding::Gzip, ContentCoding::Brotli}) {
      forms_[static_cast<int>(coding)].etag = form_tag(etag->second, coding);
    }
    // Erased only after the loop, which still reads it. Left in, it would go out as a second ETag
    // beside the form's own.
    plain_.headers.erase(etag);
  }
}

const SentForm& KeptReply::sent(ContentCoding coding) const {
  const Form& form = forms_[static_cast<int>(coding)];
  // Threads that ask for the same form at once wait while one makes it; if that throws, the next
  // caller tries again.
  std::call_once(form.made, [&] {
    auto sent = std::make_shared<SentForm>();
    sent->body = coding == ContentCoding::Gzip     ? gzip_compressed(plain_.body)
                 : coding == ContentCoding::Brotli ? brotli_compressed(plain_.body)
                                                   : plain_.body;
    std::string& fields = sent->fields;
    fields = "Content-Type: " + plain_.content_type + "\r\n";
    for (const auto& [name, value] : plain_.headers) fields += name + ": " + value + "\r\n";
    if (!form.etag.empty()) fields += "ETag: " + form.etag + "\r\n";
    if (compressible_) fields += "Vary: Accept-Encoding\r\n";
    if (coding != ContentCoding::Identity) {
      fields += "Content-Encoding: " + std::string(coding_name(coding)) + "\r\n";
    }
    fields += "Content-Length: " + std::to_string(sent->body.size()) + "\r\n";
    form.sent = std::move(sent);
  });
  return *form.sent;
}

ServiceReply KeptReply::answer(std::string_view accept_encoding,
                               std::string_view if_none_match) const {
  const ContentCoding coding =
      compressible_ ? preferred_coding(accept_encoding) : ContentCoding::Identity;
  const Form& form = forms_[static_cast<int>(coding)];
  ServiceReply reply;
  // Compared with the chosen form's tag alone, so a client that holds the gzip form but now
  // prefers brotli gets a full reply. Checked before sent(), so a match compresses nothing.
  if (!form.etag.empty() && !if_none_match.empty() && names_entity_tag(if_none_match, form.etag)) {
    // The same validators as the form it stands for, and no body.
    reply.status = 304;
    reply.content_type = plain_.content_type;
    reply.headers = plain_.headers;
    reply.headers.emplace_back("ETag", form.etag);
    if (compressible_) reply.headers.emplace_back("Vary", "Accept-Encoding");
    return reply;
  }
  sent(coding);
  // Shared ownership keeps the form alive while it is written, even if this KeptReply goes first.
  reply.kept = form.sent;
  return reply;
}

}  // namespace codeswap
