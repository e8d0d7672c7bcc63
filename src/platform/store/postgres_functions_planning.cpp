/*
 * Supplies the SQL text that creates the budget, goal, bill, task, coach and receipt functions in
 * PostgreSQL. The small parsing helpers come first in the text, then the functions that take one
 * jsonb object, then the rights to run them. Each jsonb function gets the user from tr_caller, and
 * all but goal_add_money and issue_receipt also get a workspace from tr_workspace; bad parameters
 * raise an error before any row is written. Reads and updates filter on that user id, so the id
 * must stay in every new query. tr_caller, tr_workspace, tr_cents and tr_time are not created here
 * and must exist before a call.
 */
#include "platform/store/postgres_functions_planning.h"

using namespace Qt::StringLiterals;

// Returns a constant, so nothing is escaped or substituted. With search_path empty, tables and
// helpers need their public. prefix. PostgreSQL lets everyone execute a new function, so a new
// jsonb function belongs in both the revoke and grant lists. Replacing a function cannot change
// its return type; that needs a drop first. In tasks_page a count of 50 reads up to 51 rows; a
// 51st sets has_more and is cut at index 50. In coach_goals 1 of 16 cents gives (2000 + 16) / 32 =
// 63 tenths, and 1999 of 2000 rounds to 1000, which counts as done.
QString postgresPlanningFunctions() {
    // Rows keyed by a random uuid have no order of writing of their own; the time they were
    // written, then the key, stands in for the embedded store's row order.
    return uR"sql(-- Planning, coach and receipt functions over the caller's own rows.
-- A text that is not a uuid names no row.
create or replace function public.tr_uuid(value text) returns uuid
language plpgsql immutable set search_path = '' as $$
begin
  return value::uuid;
exception when invalid_text_representation then
  return null;
end
$$;

-- A yyyy-MM-dd date of the parameters, or null.
create or replace function public.tr_day(value jsonb) returns date
language plpgsql immutable set search_path = '' as $$
begin
  if jsonb_typeof(value) is distinct from 'string' or (value #>> '{}') !~ '^\d{4}-\d{2}-\d{2}$' then
    return null;
  end if;
  return (value #>> '{}')::date;
exception when invalid_datetime_format or datetime_field_overflow then
  return null;
end
$$;

-- A text holding more than blanks.
create or replace function public.tr_filled(value text) returns boolean
language sql immutable set search_path = '' as $$
  select btrim(coalesce(value, ''), E' \t\n\v\f\r') <> ''
$$;

-- The check for an active budget and the insert under one lock per user and workspace, so two
-- creations at once cannot both find none.
create or replace function public.budget_create(params jsonb) returns jsonb
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := public.tr_caller('budget_create');
  ws bigint := public.tr_workspace(params, 'budget_create');
  created public.budgets;
begin
  perform pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtextextended('budget_create ' || uid || ' ' || ws, 0));
  if exists (select 1 from public.budgets b
              where b.user_id = uid and b.workspace_id = ws and b.status = 'active') then
    raise exception using errcode = 'P0001', message = 'active budget exists';
  end if;
  insert into public.budgets (user_id, workspace_id, status, needs_spent, growth_spent, name, start_date, end_date,
                              income, needs_amount, wants_amount, savings_amount, core_amount, growth_amount)
  select uid, ws, 'active', 0, 0, r.name, r.start_date, r.end_date, r.income, r.needs_amount, r.wants_amount,
         r.savings_amount, r.core_amount, r.growth_amount
    from jsonb_populate_record(null::public.budgets, params - 'id' - 'user_id' - 'status' - 'created_at') r
  returning * into created;
  return to_jsonb(created);
exception when unique_violation then
  raise exception using errcode = 'P0001', message = 'active budget exists';
end
$$;

create or replace function public.budget_spent(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('budget_spent');
  ws bigint := public.tr_workspace(params, 'budget_spent');
  given jsonb := case when jsonb_typeof(params -> 'budget_ids') = 'array' then params -> 'budget_ids' else '[]' end;
  ids uuid[];
  answer jsonb;
begin
  if jsonb_array_length(given) > 500 then
    raise exception using errcode = '22023', message = 'budget_spent: more than 500 budgets';
  end if;
  if exists (select 1 from jsonb_array_elements(given) e where jsonb_typeof(e) <> 'string') then
    raise exception using errcode = '22023', message = 'budget_spent: a budget id is not text';
  end if;
  select coalesce(array_agg(public.tr_uuid(e)), '{}') into ids from jsonb_array_elements_text(given) e;
  -- The group in any letter case; other groups count nowhere.
  select coalesce(jsonb_agg(jsonb_build_object('budget_id', g.budget_id, 'group', g.grp, 'cents', g.cents)
                            order by g.budget_id, g.grp), '[]'::jsonb)
    into answer
    from (select r.budget_id::text as budget_id, lower(r.budget_group) as grp,
                 coalesce(sum(public.tr_cents(r.amount)), 0)::bigint as cents
            from public.records r
           where r.user_id = uid and r.workspace_id = ws and r.budget_id = any(ids)
             and lower(r.budget_group) in ('needs', 'wants', 'core', 'growth', 'savings')
           group by 1, 2) g;
  return answer;
exception when numeric_value_out_of_range then
  raise exception using errcode = '22003', message = 'A sum of money is out of range';
end
$$;

-- One guarded update reads and writes the saved amount, so two additions at once both count.
create or replace function public.goal_add_money(params jsonb) returns jsonb
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := public.tr_caller('goal_add_money');
  added bigint;
  saved public.goals;
begin
  if jsonb_typeof(params -> 'id') is distinct from 'string' then
    raise exception using errcode = '22023', message = 'goal_add_money: "id" is not a text';
  end if;
  if jsonb_typeof(params -> 'amount') is distinct from 'number'
     or abs(round((params ->> 'amount')::numeric * 100)) > 9223372036854775807 then
    raise exception using errcode = '22023', message = 'goal_add_money: "amount" is not an amount';
  end if;
  added := public.tr_cents((params ->> 'amount')::numeric);
  update public.goals g
     set current_amount = round((public.tr_cents(coalesce(g.current_amount, 0)) + added)::numeric / 100, 2),
         status = case when public.tr_cents(coalesce(g.current_amount, 0)) + added >= public.tr_cents(g.target_amount)
                       then 'completed' else 'active' end
   where g.id = public.tr_uuid(params ->> 'id') and g.user_id = uid
  returning * into saved;
  if not found then
    raise exception using errcode = 'P0002', message = 'Cannot coerce the result to a single JSON object',
      detail = 'The result contains 0 rows';
  end if;
  return to_jsonb(saved);
end
$$;

-- One run of the goals screen's list: goals not completed first, then completed ones, each newest
-- first, ties by the key, so pages join without a gap or a repeat.
create or replace function public.goals_page(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('goals_page');
  ws bigint := public.tr_workspace(params, 'goals_page');
  answer jsonb;
begin
  if jsonb_typeof(params -> 'offset') is distinct from 'number'
     or (params ->> 'offset')::numeric <> trunc((params ->> 'offset')::numeric)
     or (params ->> 'offset')::numeric not between 0 and 1099511627776 then
    raise exception using errcode = '22023', message = 'goals_page: "offset" is not a whole number from 0 to 1099511627776';
  end if;
  if jsonb_typeof(params -> 'limit') is distinct from 'number'
     or (params ->> 'limit')::numeric <> trunc((params ->> 'limit')::numeric)
     or (params ->> 'limit')::numeric not between 1 and 500 then
    raise exception using errcode = '22023', message = 'goals_page: "limit" is not a whole number from 1 to 500';
  end if;
  select coalesce(jsonb_agg(p.goal order by p.done, p.created_at desc, p.id desc), '[]'::jsonb)
    into answer
    from (select to_jsonb(g) as goal, coalesce(g.status = 'completed', false) as done, g.created_at, g.id
            from public.goals g
           where g.user_id = uid and g.workspace_id = ws
           order by 2, 3 desc, 4 desc
           limit (params ->> 'limit')::bigint offset (params ->> 'offset')::bigint) p;
  return answer;
end
$$;

create or replace function public.bills_summary(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('bills_summary');
  ws bigint := public.tr_workspace(params, 'bills_summary');
  today date := public.tr_day(params -> 'today');
  month_start date;
  answer jsonb;
begin
  if today is null then
    raise exception using errcode = '22023', message = 'bills_summary: "today" is not a yyyy-MM-dd date';
  end if;
  month_start := date_trunc('month', today)::date;
  -- A bill with no status counts as pending.
  select jsonb_build_object(
           'pending_cents', coalesce(sum(public.tr_cents(b.amount)) filter (
               where coalesce(b.status, 'pending') = 'pending' and (b.due_date is null or b.due_date >= today)), 0)::bigint,
           'overdue_cents', coalesce(sum(public.tr_cents(b.amount)) filter (
               where coalesce(b.status, 'pending') = 'pending' and b.due_date < today), 0)::bigint,
           'this_month_cents', coalesce(sum(public.tr_cents(b.amount)) filter (
               where b.due_date >= month_start and b.due_date < (month_start + interval '1 month')::date), 0)::bigint,
           'bill_count', count(*))
    into answer
    from public.bills b
   where b.user_id = uid and b.workspace_id = ws;
  return answer;
exception when numeric_value_out_of_range then
  raise exception using errcode = '22003', message = 'A sum of money is out of range';
end
$$;

create or replace function public.planning_goals_summary(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('planning_goals_summary');
  ws bigint := public.tr_workspace(params, 'planning_goals_summary');
  answer jsonb;
begin
  select jsonb_build_object(
           'total', count(*),
           'completed', count(*) filter (where g.status = 'completed'),
           'average_progress', coalesce(avg(case when g.target_amount > 0
                                                 then least(greatest(coalesce(g.current_amount, 0) / g.target_amount, 0), 1)
                                                 else 0 end), 0)::float8,
           -- Exact up to 2^53 cents, as the embedded store gives it; past that no figure.
           'target_cents', case when abs(coalesce(sum(public.tr_cents(g.target_amount)), 0)) <= 9007199254740992
                                then coalesce(sum(public.tr_cents(g.target_amount)), 0)::bigint end)
    into answer
    from public.goals g
   where g.user_id = uid and g.workspace_id = ws;
  return answer;
end
$$;

-- One page of the tasks list: open first (a missing completion is open), then by due time with
-- undated last, then newest first, the key deciding between equals; the counts of both sections
-- come from the same snapshot.
create or replace function public.tasks_page(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('tasks_page');
  ws bigint := public.tr_workspace(params, 'tasks_page');
  page_from bigint := 0;
  page_rows bigint := 50;
  rows jsonb;
  found bigint;
  answer jsonb;
begin
  if params ? 'from' and jsonb_typeof(params -> 'from') <> 'null' then
    if jsonb_typeof(params -> 'from') is distinct from 'number'
       or (params ->> 'from')::numeric not between 0 and 2147483647
       or (params ->> 'from')::numeric <> trunc((params ->> 'from')::numeric) then
      raise exception using errcode = '22023', message = 'tasks_page: "from" is out of range';
    end if;
    page_from := (params ->> 'from')::bigint;
  end if;
  if params ? 'count' and jsonb_typeof(params -> 'count') <> 'null' then
    if jsonb_typeof(params -> 'count') is distinct from 'number'
       or (params ->> 'count')::numeric not between 1 and 1000
       or (params ->> 'count')::numeric <> trunc((params ->> 'count')::numeric) then
      raise exception using errcode = '22023', message = 'tasks_page: "count" is out of range';
    end if;
    page_rows := (params ->> 'count')::bigint;
  end if;
  -- One row past the page tells whether another follows.
  select coalesce(jsonb_agg(to_jsonb(p.t) order by p.n), '[]'::jsonb), count(*)
    into rows, found
    from (select t, row_number() over (order by coalesce(t.is_completed, false), t.due_date asc nulls last,
                                                t.created_at desc nulls last, t.id) as n
            from public.tasks t
           where t.user_id = uid and t.workspace_id = ws
           order by n
           limit page_rows + 1 offset page_from) p;
  if found > page_rows then
    rows := rows - (jsonb_array_length(rows) - 1);
  end if;
  select jsonb_build_object(
           'tasks', rows,
           'has_more', found > page_rows,
           'open', count(*) filter (where not coalesce(t.is_completed, false)),
           'completed', count(*) filter (where coalesce(t.is_completed, false)))
    into answer
    from public.tasks t
   where t.user_id = uid and t.workspace_id = ws;
  return answer;
end
$$;

-- The coach's sums since a time, per type and label, in the order each label was first written.
create or replace function public.coach_money(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('coach_money');
  ws bigint := public.tr_workspace(params, 'coach_money');
  since timestamptz := public.tr_time(params, 'from', 'coach_money');
  answer jsonb;
begin
  select coalesce(jsonb_agg(jsonb_build_object('type', g.type, 'label', g.label, 'cents', g.cents)
                            order by g.first, g.type, g.label), '[]'::jsonb)
    into answer
    from (select r.type,
                 case when r.type = 'sale' then
                        case when public.tr_filled(r.item_name) then r.item_name
                             when public.tr_filled(r.category) then r.category else 'Sales' end
                      else case when public.tr_filled(r.category) then r.category else 'Uncategorized' end
                 end as label,
                 coalesce(sum(public.tr_cents(r.amount)), 0)::bigint as cents, min(r.created_at) as first
            from public.records r
           where r.user_id = uid and r.workspace_id = ws and r.type in ('sale', 'expense', 'investment')
             and r.created_at >= since
           group by 1, 2) g;
  return answer;
exception when numeric_value_out_of_range then
  raise exception using errcode = '22003', message = 'A sum of money is out of range';
end
$$;

create or replace function public.coach_bills(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('coach_bills');
  ws bigint := public.tr_workspace(params, 'coach_bills');
  today date := public.tr_day(params -> 'today');
  horizon date := public.tr_day(params -> 'horizon');
  answer jsonb;
begin
  if today is null then
    raise exception using errcode = '22023', message = 'coach_bills: "today" is not a date';
  end if;
  if horizon is null then
    raise exception using errcode = '22023', message = 'coach_bills: "horizon" is not a date';
  end if;
  select jsonb_build_object('count', count(*), 'cents', coalesce(sum(public.tr_cents(b.amount)), 0)::bigint)
    into answer
    from public.bills b
   where b.user_id = uid and b.workspace_id = ws;
  -- Pending bills with a due date, a bill with no status being pending; each list's first 50.
  with pending as (
    select b.id, b.name, public.tr_cents(b.amount) as cents, b.due_date,
           b.due_date < today as overdue, b.due_date >= today and b.due_date <= horizon as soon
      from public.bills b
     where b.user_id = uid and b.workspace_id = ws and coalesce(b.status, 'pending') = 'pending'
       and b.due_date is not null)
  select answer || jsonb_build_object(
           'overdue', jsonb_build_object(
             'count', (select count(*) from pending p where p.overdue),
             'rows', (select coalesce(jsonb_agg(jsonb_build_object('name', l.name, 'cents', l.cents,
                                                                   'due_date', l.due_date) order by l.id), '[]'::jsonb)
                        from (select * from pending p where p.overdue order by p.id limit 50) l)),
           'due_soon', jsonb_build_object(
             'count', (select count(*) from pending p where p.soon),
             'rows', (select coalesce(jsonb_agg(jsonb_build_object('name', l.name, 'cents', l.cents,
                                                                   'due_date', l.due_date) order by l.id), '[]'::jsonb)
                        from (select * from pending p where p.soon order by p.id limit 50) l)))
    into answer;
  return answer;
exception when numeric_value_out_of_range then
  raise exception using errcode = '22003', message = 'A sum of money is out of range';
end
$$;

-- Progress in tenths of a percent from whole cents, halves up, within 0..1000; none without a
-- target above 0. Completed by status, or by a full bar.
create or replace function public.coach_goals(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('coach_goals');
  ws bigint := public.tr_workspace(params, 'coach_goals');
  answer jsonb;
begin
  with g as (
    select x.id, x.created_at, x.title, x.deadline, x.status, public.tr_cents(coalesce(x.current_amount, 0)) as cur,
           public.tr_cents(coalesce(x.target_amount, 0)) as tgt
      from public.goals x
     where x.user_id = uid and x.workspace_id = ws),
  p as (
    select g.*, case when g.tgt <= 0 then 0 when g.cur <= 0 then 0 when g.cur >= g.tgt then 1000
                     else (g.cur * 2000 + g.tgt) / (g.tgt * 2) end as tenths
      from g),
  c as (
    select p.*, (coalesce(p.status, '') = 'completed' or p.tenths >= 1000) as done from p)
  select jsonb_build_object(
           'count', (select count(*) from c),
           'completed', (select count(*) from c where c.done),
           'progress_tenths', (select coalesce(sum(c.tenths), 0)::bigint from c),
           'open', (select coalesce(jsonb_agg(jsonb_build_object(
                      'title', o.title, 'tenths', o.tenths, 'current_cents', o.cur, 'target_cents', o.tgt,
                      'deadline', o.deadline) order by o.created_at, o.id), '[]'::jsonb)
                      from (select * from c where not c.done order by c.created_at, c.id limit 4) o),
           'done', (select coalesce(jsonb_agg(jsonb_build_object(
                      'title', d.title, 'tenths', d.tenths, 'current_cents', d.cur, 'target_cents', d.tgt,
                      'deadline', d.deadline) order by d.created_at, d.id), '[]'::jsonb)
                      from (select * from c where c.done order by c.created_at, c.id limit 50) d))
    into answer;
  return answer;
exception when numeric_value_out_of_range then
  raise exception using errcode = '22003', message = 'A sum of money is out of range';
end
$$;

create or replace function public.coach_tasks(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('coach_tasks');
  ws bigint := public.tr_workspace(params, 'coach_tasks');
  answer jsonb;
begin
  select jsonb_build_object('count', count(*), 'completed', count(*) filter (where t.is_completed))
    into answer
    from public.tasks t
   where t.user_id = uid and t.workspace_id = ws;
  answer := answer || jsonb_build_object('pending_titles', (
    select coalesce(jsonb_agg(to_jsonb(l.title) order by l.created_at, l.id), '[]'::jsonb)
      from (select t.id, t.created_at, t.title from public.tasks t
             where t.user_id = uid and t.workspace_id = ws and t.is_completed is not true
             order by t.created_at, t.id limit 5) l));
  return answer;
end
$$;

-- A receipt's header and every line in one transaction: a line refused leaves no header. Each
-- unit price is rounded to cents and the total is the sum of the rounded prices times their
-- quantities.
create or replace function public.issue_receipt(params jsonb) returns jsonb
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := public.tr_caller('issue_receipt');
  item jsonb;
  price numeric;
  quantity numeric;
  total numeric := 0;
  new_id bigint;
begin
  if jsonb_typeof(params -> 'items') is distinct from 'array' or jsonb_array_length(params -> 'items') = 0 then
    raise exception using errcode = '22023', message = 'issue_receipt: a receipt needs at least one line';
  end if;
  for item in select e from jsonb_array_elements(params -> 'items') e loop
    if jsonb_typeof(item -> 'quantity') is distinct from 'number' or jsonb_typeof(item -> 'price') is distinct from 'number' then
      raise exception using errcode = '22023', message = 'issue_receipt: a line needs a numeric quantity and price';
    end if;
    price := round((item ->> 'price')::numeric, 2);
    if abs(price * 100) > 9223372036854775807 then
      raise exception using errcode = '22023', message = 'issue_receipt: a line''s price is out of range';
    end if;
    quantity := (item ->> 'quantity')::numeric;
    if quantity <> trunc(quantity) or quantity < 1 or price < 0 then
      raise exception using errcode = '22023',
        message = 'issue_receipt: a line needs a whole quantity of at least 1 and a price of 0 or more';
    end if;
    total := total + price * quantity;
    if total * 100 > 9223372036854775807 then
      raise exception using errcode = '22023', message = 'issue_receipt: a receipt''s total is out of range';
    end if;
  end loop;
  insert into public.receipts (user_id, customer_name, total, date, payment_method, company_name)
  values (uid, params ->> 'customer_name', total, (params ->> 'date')::timestamptz, params ->> 'payment_method',
          params ->> 'company_name')
  returning id into new_id;
  insert into public.receipt_items (receipt_id, name, quantity, price)
  select new_id, e ->> 'name', (e ->> 'quantity')::numeric::integer, round((e ->> 'price')::numeric, 2)
    from jsonb_array_elements(params -> 'items') with ordinality l(e, n)
   order by n;
  return to_jsonb(new_id);
end
$$;

revoke execute on function public.budget_create(jsonb), public.budget_spent(jsonb), public.goal_add_money(jsonb), public.goals_page(jsonb),
  public.bills_summary(jsonb), public.planning_goals_summary(jsonb), public.tasks_page(jsonb), public.coach_money(jsonb),
  public.coach_bills(jsonb), public.coach_goals(jsonb), public.coach_tasks(jsonb), public.issue_receipt(jsonb)
  from public, anon;
grant execute on function public.budget_create(jsonb), public.budget_spent(jsonb), public.goal_add_money(jsonb), public.goals_page(jsonb),
  public.bills_summary(jsonb), public.planning_goals_summary(jsonb), public.tasks_page(jsonb), public.coach_money(jsonb),
  public.coach_bills(jsonb), public.coach_goals(jsonb), public.coach_tasks(jsonb), public.issue_receipt(jsonb)
  to authenticated;
)sql"_s;
}
