#include "tests/service/service_fixture.h"

#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "common/request_digest.h"
#include "service/store/postgres/postgres_connection.h"
#include "service/store/sqlite/sqlite_connection.h"
#include "tests/service/postgres_server_fixture.h"
#include "tests/service/raw_client_fixture.h"

namespace codeswap {

namespace {

constexpr const char* kCatalogue = R"json({"entries": [
  {"id": 0, "name": "Spotlight", "kind": "Promo", "url": "https://spotlight.example.com/"},
  {"id": 101, "name": "Alpha Game", "kind": "Friend", "url": "https://alpha.example.com/"},
  {"id": 102, "name": "Beta Game", "kind": "Invite", "url": "", "noreciprocal": "1"},
  {"id": 0, "name": "Second Promo", "kind": "Promo", "url": "https://promo.example.com/"},
  {"id": 103, "name": "Gamma Game", "kind": "Gift", "url": "https://gamma.example.com/",
   "nouniversal": "1"}
]})json";

}  // namespace

std::string form_encode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '@') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

std::string form_body(const Pairs& pairs) {
  std::string body;
  for (const auto& [name, value] : pairs) {
    if (!body.empty()) body += '&';
    body += name + "=" + form_encode(value);
  }
  return body;
}

void ServiceFixture::SetUp() {
  signal(SIGPIPE, SIG_IGN);
  std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-service-XXXXXX");
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder = pattern;
  const auto catalogue = folder / "catalogue.json";
  std::ofstream(catalogue) << kCatalogue;
  config.data_dir = (folder / "data").string();
  config.catalogue_file = catalogue.string();
  config.access_log = false;
  config.threads = 8;
  if (on_postgres()) {
    config.database_url = PostgresTestServer::instance().new_database();
  }
  start();
}

void ServiceFixture::TearDown() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void ServiceFixture::start_instance(Running& instance, std::ostream* log) {
  instance.runtime = std::make_unique<ServiceRuntime>(config, clock, log);
  instance.port = instance.runtime->bind("127.0.0.1", 0);
  ASSERT_GT(instance.port, 0);
  instance.operator_port = instance.runtime->bind_metrics("127.0.0.1", 0);
  ASSERT_GT(instance.operator_port, 0);
  instance.thread = std::thread([runtime = instance.runtime.get()] { runtime->run(); });
  // stop() only reaches a server that is already serving.
  while (!instance.runtime->running()) std::this_thread::yield();
}

void ServiceFixture::start() {
  start_instance(first_, config.access_log ? &log : nullptr);
  port = first_.port;
  operator_port = first_.operator_port;
  if (store_engine == StoreEngine::PostgresTwoInstances) start_instance(second_, nullptr);
}

int ServiceFixture::next_port() {
  if (!second_.runtime) return port;
  return requests_++ % 2 ? second_.port : port;
}

void ServiceFixture::lift_limits(ServiceConfig& config) {
  config.mail_limit_per_client = 0;
  config.mail_limit_per_network = 0;
  config.mail_limit_per_address = 0;
  config.post_limit_per_client = 0;
  config.post_limit_per_network = 0;
  config.post_limit_per_address = 0;
}

std::vector<std::string> ServiceFixture::log_lines_with(
    std::initializer_list<std::string_view> marks) const {
  std::vector<std::string> lines;
  std::istringstream in(log.str());
  for (std::string line; std::getline(in, line);) {
    for (const std::string_view mark : marks) {
      if (line.find(mark) != std::string::npos) {
        lines.push_back(line);
        break;
      }
    }
  }
  return lines;
}

void ServiceFixture::stop() {
  for (Running* instance : {&second_, &first_}) {
    if (!instance->runtime) continue;
    instance->runtime->stop();
    instance->thread.join();
    instance->runtime.reset();
  }
}

ServiceFixture::Reply ServiceFixture::post_to(int port, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  const auto result = client.Post("/work.php", body, "application/x-www-form-urlencoded");
  Reply reply;
  if (!result) {
    reply.body = "no reply: " + httplib::to_string(result.error());
    return reply;
  }
  reply.status = result->status;
  reply.body = result->body;
  reply.json = nlohmann::json::parse(reply.body, nullptr, false);
  return reply;
}

ServiceFixture::Reply ServiceFixture::get_at(int port, const std::string& target) {
  httplib::Client client("127.0.0.1", port);
  const auto result = client.Get(target.c_str());
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  reply.json = nlohmann::json::parse(reply.body, nullptr, false);
  return reply;
}

ServiceFixture::Reply ServiceFixture::head_request(const std::string& target) {
  httplib::Client client("127.0.0.1", next_port());
  const auto result = client.Head(target.c_str());
  Reply reply;
  if (result) reply.status = result->status;
  return reply;
}

ServiceFixture::Reply ServiceFixture::post_from(const std::string& source,
                                                const std::string& body) {
  Reply reply;
  RawClient client(next_port(), source);
  if (!client.send(raw_post(body))) {
    reply.body = "no reply: cannot send from " + source;
    return reply;
  }
  // A safety net against a service that never answers, not a measurement.
  const auto replies = client.read_replies(1, std::chrono::seconds(30));
  if (replies.empty()) {
    reply.body = "no reply";
    return reply;
  }
  reply.status = replies[0].status;
  reply.body = replies[0].body;
  reply.json = nlohmann::json::parse(reply.body, nullptr, false);
  return reply;
}

Pairs ServiceFixture::head(const std::string& action) {
  return {{"Action", action},
          {"s", action_digest(DigestSalts{}, action)},
          {"android", "1"},
          {"ios", "0"},
          {"winphone", "0"}};
}

ServiceFixture::Reply ServiceFixture::get_list() { return post(form_body(head("GetList"))); }

std::string ServiceFixture::list_codes_body(const std::string& email, const std::string& pass,
                                            const std::string& regal) {
  Pairs pairs = head("ListFriendCodes");
  pairs.insert(pairs.end(), {{"email", email},
                             {"pass", pass},
                             {"regal", regal},
                             {"noreciprocal", "0"},
                             {"nouniversal", "0"},
                             {"a", read_digest(DigestSalts{}, email)}});
  return form_body(pairs);
}

ServiceFixture::Reply ServiceFixture::list_codes(const std::string& email, const std::string& pass,
                                                 const std::string& regal) {
  return post(list_codes_body(email, pass, regal));
}

std::string ServiceFixture::check_email_body(const std::string& email) {
  Pairs pairs = head("CheckEmail");
  pairs.insert(pairs.end(), {{"email", email}, {"a", read_digest(DigestSalts{}, email)}});
  return form_body(pairs);
}

ServiceFixture::Reply ServiceFixture::check_email(const std::string& email) {
  return post(check_email_body(email));
}

std::string ServiceFixture::post_key_body(const std::string& email, const std::string& pass,
                                          const std::string& regal, const std::string& key,
                                          const std::string& repost) {
  Pairs pairs = head("PostYourKey");
  pairs.insert(pairs.end(), {{"email", email},
                             {"pass", pass},
                             {"regal", regal},
                             {"key", key},
                             {"repost", repost},
                             {"a", write_digest(DigestSalts{}, email)}});
  return form_body(pairs);
}

ServiceFixture::Reply ServiceFixture::post_key(const std::string& email, const std::string& pass,
                                               const std::string& regal, const std::string& key,
                                               const std::string& repost) {
  return post(post_key_body(email, pass, regal, key, repost));
}

std::string ServiceFixture::add_code_body(const std::string& email, const std::string& pass,
                                          const std::string& regal, const std::string& keyadd,
                                          const std::string& keyadded, const std::string& added,
                                          const std::string& reciprocal) {
  Pairs pairs = head("AddFriendCode");
  pairs.insert(pairs.end(), {{"email", email},
                             {"pass", pass},
                             {"regal", regal},
                             {"keyadd", keyadd},
                             {"keyadded", keyadded},
                             {"added", added},
                             {"reciprocal", reciprocal},
                             {"a", write_digest(DigestSalts{}, email)}});
  return form_body(pairs);
}

ServiceFixture::Reply ServiceFixture::add_code(const std::string& email, const std::string& pass,
                                               const std::string& regal, const std::string& keyadd,
                                               const std::string& keyadded,
                                               const std::string& added,
                                               const std::string& reciprocal) {
  return post(add_code_body(email, pass, regal, keyadd, keyadded, added, reciprocal));
}

std::vector<std::filesystem::path> ServiceFixture::outbox() const {
  std::vector<std::filesystem::path> files;
  const auto dir = std::filesystem::path(config.data_dir) / "outbox";
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Names start with the time; the manual clock moves between mails where order matters.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ServiceFixture::read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ServiceFixture::link_target(const std::filesystem::path& mail) {
  const std::string text = read_file(mail);
  const auto start = text.find("/validate?token=");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("\r\n", start) - start);
}

ServiceFixture::Reply ServiceFixture::confirm_link(const std::string& target) {
  const auto query = target.find("?token=");
  return post_validate("token=" + (query == std::string::npos ? "" : target.substr(query + 7)));
}

ServiceFixture::Reply ServiceFixture::post_validate(const std::string& body) {
  const Reply posted = post_validate_once(body);
  if (posted.status != 303) return posted;
  // The target is the link's own query, under the path that was posted to.
  EXPECT_EQ(posted.location.rfind("?token=", 0), 0u) << posted.location;
  return get("/validate" + posted.location);
}

ServiceFixture::Reply ServiceFixture::post_validate_once(const std::string& body,
                                                         const Pairs& fields) {
  httplib::Client client("127.0.0.1", next_port());
  httplib::Headers headers;
  for (const auto& [name, value] : fields) headers.emplace(name, value);
  const auto result = client.Post("/validate", headers, body, "application/x-www-form-urlencoded");
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  reply.location = result->get_header_value("Location");
  return reply;
}

std::string ServiceFixture::validated_pass(const std::string& email) {
  const auto before = outbox().size();
  const Reply registered = check_email(email);
  EXPECT_TRUE(registered.json.is_object()) << registered.body;
  const auto mails = outbox();
  EXPECT_EQ(mails.size(), before + 1);
  if (mails.size() != before + 1) return {};
  // The newest mail is the one for this address.
  std::filesystem::path mail;
  for (const auto& file : mails) {
    if (read_file(file).find("To: " + email + "\r\n") != std::string::npos) mail = file;
  }
  EXPECT_EQ(get(link_target(mail)).status, 200);
  EXPECT_EQ(confirm_link(link_target(mail)).status, 200);
  const Reply validated = check_email(email);
  EXPECT_EQ(validated.json.value("valid", -1), 1) << validated.body;
  return validated.json.value("codi", std::string());
}

void ServiceFixture::use_fresh_store(const std::string& name) {
  config.data_dir = (folder / name).string();
  config.db_path.clear();
  if (on_postgres()) {
    config.database_url = PostgresTestServer::instance().new_database();
  }
}

std::unique_ptr<StoreConnection> ServiceFixture::open_store() const {
  if (on_postgres()) {
    return std::make_unique<PostgresConnection>(config.database_url);
  }
  return std::make_unique<SqliteConnection>(
      config.db_path.empty() ? (std::filesystem::path(config.data_dir) / "codeswap.db").string()
                             : config.db_path);
}

std::int64_t ServiceFixture::count(const std::string& sql) const {
  const auto connection = open_store();
  auto query = connection->query(sql);
  return query.next() ? query.int64(0) : -1;
}

std::int64_t ServiceFixture::schema_version() const {
  return count(on_postgres() ? "SELECT version FROM store_version" : "PRAGMA user_version");
}

void ServiceFixture::set_schema_version(int version) {
  const std::string sql = on_postgres()
                              ? "UPDATE store_version SET version = " + std::to_string(version)
                              : "PRAGMA user_version=" + std::to_string(version);
  open_store()->execute(sql.c_str());
}

std::string store_engine_name(const ::testing::TestParamInfo<StoreEngine>& info) {
  switch (info.param) {
    case StoreEngine::Sqlite:
      return "Sqlite";
    case StoreEngine::Postgres:
      return "Postgres";
    case StoreEngine::PostgresTwoInstances:
      return "PostgresTwoInstances";
  }
  return "";
}

}  // namespace codeswap
