// What the head office's web pages need in the database, added by the
// tables' owner with `tamarek-office setup --db OWNER-CONNINFO` after the
// first sync has made the tables. It only adds: roles, tables, a view,
// indexes, grants and row-level security policies for the viewers; the
// sync's own tables, grants and policies are left as they are, so it can be
// run again at any time (after an upgrade of the sync's tables, for one).
//
//   tamarek_viewers        group of the shop managers: each sees the desks
//                          office_viewer_desks gives them, no others
//   tamarek_chain          group of the chain's people: they see every desk
//   tamarek_office         the server's own login role (NOINHERIT): it holds
//                          the sessions and may SET ROLE to each viewer it
//                          is made a member of, and sees no case itself
//   office_viewer_desks    (viewer, desk): which desks a shop manager sees
//   office_sessions        the browser sessions, shared by every server
//   office_login_failures  failed logins, for slowing the next attempts
//   office_case_state      case_state as the viewer sees it: the same view,
//                          made security_invoker so that row-level security
//                          applies to whoever reads it
//   office_schema          one row: the version of the above
//
// Row-level security is enabled on desks, cases, case_events and
// case_deadlines. Roles without a policy of their own then see no rows of
// them; the tables' owner is not subject to it.
#pragma once

namespace tamarek::headoffice {
class DatabaseConnection;
}

namespace tamarek::office {

inline constexpr int kOfficeSchemaVersion = 1;

// Runs the setup in one transaction. Throws headoffice::DatabaseError when
// the role may not (it must own the sync's tables and may create roles, or
// the three roles must exist already).
void setupOffice(headoffice::DatabaseConnection& db);

}  // namespace tamarek::office
