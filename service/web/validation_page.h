#pragma once
// The validation link's pages. GET /validate?token=... shows the address, when and from which
// network its mail was asked for, and a button, so a mail scanner that fetches the link changes
// nothing and a player who did not ask can tell; the button's POST /validate (form body
// token=...) opens the link and is answered with a redirect back to the link, whose page then
// says "Address confirmed" for as long as the pass window lasts, so a reload or Back shows it
// again instead of sending the token a second time.

#include <string>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

// GET and HEAD: the page with the confirm button, the confirmation, or why the link cannot be
// used. Read only.
ServiceReply validation_form_page(ServiceContext& context, const std::string& token);

// POST: uses up the link and opens the pass window for the client that asked for the mail. A
// POST sent from another site's page is refused and changes nothing.
ServiceReply validation_page(ServiceContext& context, const HttpRequest& request);

// "https://codes.example.org" for "https://codes.example.org:443/base": the origin a browser
// names in the Origin field of a page served under `url`, in lower case.
std::string url_origin(std::string_view url);

}  // namespace codeswap
