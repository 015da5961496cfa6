#pragma once
// The validation link's pages. GET /validate?token=... only shows a button, so a mail scanner
// that fetches the link changes nothing; the button's POST /validate (form body token=...) opens
// the link.

#include <string>
#include <string_view>

#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

// GET and HEAD: the page with the confirm button, or why the link cannot be used. Read only.
ServiceReply validation_form_page(ServiceContext& context, const std::string& token);

// POST: uses up the link and opens the pass window for the client that asked for the mail.
ServiceReply validation_page(ServiceContext& context, std::string_view form_body);

}  // namespace codeswap
