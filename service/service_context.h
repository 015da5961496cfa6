#pragma once
// Everything the request handlers share, built once by ServiceRuntime.

#include "service/actions/action_digests.h"
#include "service/clock.h"
#include "service/http/kept_replies.h"
#include "service/limits/request_limits.h"
#include "service/mail/mailer.h"
#include "service/service_config.h"
#include "service/service_log.h"
#include "service/service_metrics.h"
#include "service/store/account_store.h"
#include "service/store/catalogue_store.h"
#include "service/store/code_store.h"
#include "service/web/play_files.h"

namespace codeswap {

struct ServiceContext {
  // Spelled out rather than left to aggregate initialisation: the kept replies can be neither
  // copied nor moved, and clang (the fuzz build) does not build an aggregate from parentheses.
  ServiceContext(const ServiceConfig& config, const Clock& clock, ServiceLog& log,
                 CatalogueStore& catalogue, AccountStore& accounts, CodeStore& codes,
                 Mailer& mailer, RequestLimits& limits, ServiceMetrics& metrics)
      : config(config),
        clock(clock),
        log(log),
        catalogue(catalogue),
        accounts(accounts),
        codes(codes),
        mailer(mailer),
        limits(limits),
        metrics(metrics) {}

  const ServiceConfig& config;
  const Clock& clock;
  ServiceLog& log;
  CatalogueStore& catalogue;
  AccountStore& accounts;
  CodeStore& codes;
  Mailer& mailer;
  RequestLimits& limits;
  ServiceMetrics& metrics;
  const ActionDigests action_digests{config.salts};
  // Pages and GetList as they are sent, until what they show changes.
  KeptReplies kept_replies;
  const PlayFiles* play = nullptr;  // the app's browser build; null serves none
};

}  // namespace codeswap
