#pragma once
// Everything the request handlers share, built once by ServiceRuntime.

#include "service/account_store.h"
#include "service/catalogue_store.h"
#include "service/clock.h"
#include "service/code_store.h"
#include "service/mailer.h"
#include "service/pass_window.h"
#include "service/request_limits.h"
#include "service/service_config.h"
#include "service/service_log.h"

namespace codeswap {

struct ServiceContext {
  const ServiceConfig& config;
  const Clock& clock;
  ServiceLog& log;
  CatalogueStore& catalogue;
  AccountStore& accounts;
  CodeStore& codes;
  Mailer& mailer;
  PassWindow& passes;
  RequestLimits& limits;
};

}  // namespace codeswap
