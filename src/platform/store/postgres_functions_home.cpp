/*
 * Supplies the SQL text that defines one read-only database function for the home tab, along with
 * the rights to call it. In that SQL, the caller, workspace and list limits are resolved in the
 * declarations, before the body runs. The body then gets its figures from two other store
 * functions, which must exist by the time it is called, and adds the name and three short lists
 * read directly from the tables. Each direct read filters on the caller's id, and the lists also
 * on the workspace.
 */
#include "platform/store/postgres_functions_home.h"

using namespace Qt::StringLiterals;

// The empty search_path means tables and functions need their schema prefix. Each list sorts
// twice: the inner order decides which rows survive the limit, the outer one fixes the array
// order, so change both together. With recent = 2 and ids 5, 6, 7 created at the same instant, the
// result is 7, 6. A limit of 0 or no matching rows gives [], because coalesce replaces the null
// from jsonb_agg. The perform calls discard their results, so the time bounds are passed on as raw
// JSON. PostgreSQL lets everyone execute a new function by default, hence the revoke before the
// grant.
QString postgresHomeFunctions() {
    // Orders name every null as the embedded store does (last, ascending or not); ties fall to the
    // key, so a preview never changes between two reads of the same rows.
    return uR"sql(-- The home tab's figures and previews for one workspace in one call, read in one snapshot.
create or replace function public.home_dashboard(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('home_dashboard');
  ws bigint := public.tr_workspace(params, 'home_dashboard');
  recent_count bigint := public.tr_whole_param(params, 'recent', 0, 50, 'home_dashboard');
  goal_count bigint := public.tr_whole_param(params, 'goals', 0, 50, 'home_dashboard');
  task_count bigint := public.tr_whole_param(params, 'tasks', 0, 50, 'home_dashboard');
  records jsonb;
  sales jsonb;
begin
  perform public.tr_time(params, 'records_from', 'home_dashboard'), public.tr_time(params, 'records_to', 'home_dashboard');
  records := public.records_totals(jsonb_build_object(
    'workspace_id', ws, 'from', params -> 'records_from', 'to', params -> 'records_to'));
  perform public.tr_time(params, 'sales_from', 'home_dashboard'), public.tr_time(params, 'sales_to', 'home_dashboard');
  sales := public.sales_history_stats(jsonb_build_object(
    'today_start', params -> 'sales_from', 'today_end', params -> 'sales_to')) -> 'today';
  return jsonb_build_object(
    'name', (select to_jsonb(u.name) from public.users u where u.id = uid),
    'records', records,
    'sales', sales,
    'recent', (select coalesce(jsonb_agg(to_jsonb(r) order by r.created_at desc nulls last, r.id desc), '[]'::jsonb)
                 from (select * from public.records r
                        where r.user_id = uid and r.workspace_id = ws
                        order by r.created_at desc nulls last, r.id desc
                        limit recent_count) r),
    -- A goal without a status is still open.
    'goals', (select coalesce(jsonb_agg(to_jsonb(g) order by g.created_at desc nulls last, g.id desc), '[]'::jsonb)
                from (select * from public.goals g
                       where g.user_id = uid and g.workspace_id = ws
                         and (g.status is null or g.status <> 'completed')
                       order by g.created_at desc nulls last, g.id desc
                       limit goal_count) g),
    -- The task list's own order; a task without a flag is pending and sorts after the others.
    'tasks', (select coalesce(jsonb_agg(to_jsonb(t) order by t.is_completed nulls last, t.due_date nulls last,
                                        t.created_at desc nulls last, t.id), '[]'::jsonb)
                from (select * from public.tasks t
                       where t.user_id = uid and t.workspace_id = ws and t.is_completed is not true
                       order by t.is_completed nulls last, t.due_date nulls last, t.created_at desc nulls last, t.id
                       limit task_count) t));
end
$$;

revoke execute on function public.home_dashboard(jsonb) from public, anon;
grant execute on function public.home_dashboard(jsonb) to authenticated;
)sql"_s;
}
