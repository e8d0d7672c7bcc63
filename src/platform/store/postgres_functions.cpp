/*
 * Supplies the SQL script that creates the store's functions in PostgreSQL: reports on records,
 * stock and sales, product saving and checkout. Each entry point takes one jsonb object. tr_caller
 * first gives the signed-in user's id or raises 42501, other helpers read parameters or raise
 * 22023, and the queries filter on that id. The tr_money, tr_units and tr_profit aggregates give
 * the dashboard and the sales history one way of rounding. save_product and complete_sale write,
 * and an exception leaving them undoes their earlier writes. Revokes and grants come last because
 * the functions they name must exist by then.
 */
#include "platform/store/postgres_functions.h"

using namespace Qt::StringLiterals;

// Returns one raw string, in which order matters: a step function must stand before its aggregate.
// The empty search_path means tables and helpers need their schema written out. Money is rounded
// per row and then added: tr_money over 0.014 and 0.014 gives 0.02, where rounding the sum would
// give 0.03. Month and segment queries give width_bucket all bounds but the last, so three bounds
// make buckets 1 and 2. A new entry point also belongs in the closing revoke and grant lists,
// since PostgreSQL by default lets everyone execute a new function.
QString postgresStoreFunctions() {
    // Money is numeric on a hosted project, so sums are exact without the embedded store's care
    // for doubles; the orders, ties and row rules are the embedded store's.
    return uR"sql(-- Named store functions: the same answers as the embedded store's, over the caller's own rows.
-- Each takes the request's parameters as one object and runs with the caller's rights.
create or replace function public.tr_cents(amount numeric) returns bigint
language sql immutable set search_path = '' as $$
  select round(amount * 100)::bigint
$$;

create or replace function public.tr_whole(value numeric) returns bigint
language sql immutable set search_path = '' as $$
  select coalesce(trunc(value), 0)::bigint
$$;

create or replace function public.tr_units_step(total bigint, value numeric) returns bigint
language sql immutable set search_path = '' as $$
  select total + public.tr_whole(value)
$$;

create or replace aggregate public.tr_units(numeric) (sfunc = public.tr_units_step, stype = bigint, initcond = '0');

create or replace function public.tr_money_step(total numeric, amount numeric) returns numeric
language sql immutable set search_path = '' as $$
  select total + round(coalesce(amount, 0), 2)
$$;

create or replace aggregate public.tr_money(numeric) (sfunc = public.tr_money_step, stype = numeric, initcond = '0');

-- A sale's profit: the paid total less the goods at the buying price, the cost rounded once.
create or replace function public.tr_profit_step(total numeric, paid numeric, buying numeric, quantity numeric)
returns numeric language sql immutable set search_path = '' as $$
  select total + round(coalesce(paid, 0), 2) - round(coalesce(buying, 0) * coalesce(quantity, 0), 2)
$$;

create or replace aggregate public.tr_profit(numeric, numeric, numeric) (sfunc = public.tr_profit_step, stype = numeric, initcond = '0');

-- The caller of a store function, or the refusal the embedded store gives.
create or replace function public.tr_caller(function_name text) returns uuid
language plpgsql stable set search_path = '' as $$
begin
  if auth.uid() is null then
    raise exception using errcode = '42501', message = 'permission denied for function ' || function_name;
  end if;
  return auth.uid();
end
$$;

create or replace function public.tr_workspace(params jsonb, function_name text) returns bigint
language plpgsql immutable set search_path = '' as $$
begin
  if jsonb_typeof(params -> 'workspace_id') is distinct from 'number' then
    raise exception using errcode = '22023', message = function_name || ': "workspace_id" is not a number';
  end if;
  return (params ->> 'workspace_id')::bigint;
end
$$;

create or replace function public.records_totals(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('records_totals');
  ws bigint := public.tr_workspace(params, 'records_totals');
  answer jsonb;
begin
  select jsonb_build_object(
           'sale', jsonb_build_object('count', count(*) filter (where r.type = 'sale'),
                                      'cents', coalesce(sum(public.tr_cents(r.amount)) filter (where r.type = 'sale'), 0)::bigint),
           'expense', jsonb_build_object('count', count(*) filter (where r.type = 'expense'),
                                         'cents', coalesce(sum(public.tr_cents(r.amount)) filter (where r.type = 'expense'), 0)::bigint))
    into answer
    from public.records r
   where r.user_id = uid and r.workspace_id = ws and r.type in ('sale', 'expense')
     and (params ->> 'from' is null or r.created_at >= (params ->> 'from')::timestamptz)
     and (params ->> 'to' is null or r.created_at < (params ->> 'to')::timestamptz);
  return answer;
end
$$;

create or replace function public.records_months(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('records_months');
  ws bigint := public.tr_workspace(params, 'records_months');
  bounds timestamptz[];
  answer jsonb;
begin
  if jsonb_typeof(params -> 'bounds') is distinct from 'array' or jsonb_array_length(params -> 'bounds') < 2 then
    raise exception using errcode = '22023', message = 'records_totals: "bounds" needs at least two times';
  end if;
  select array_agg(t::timestamptz order by i) into bounds
    from jsonb_array_elements_text(params -> 'bounds') with ordinality e(t, i);
  -- Month i holds the rows from bound i to bound i + 1; the caller's bounds carry the zone.
  select coalesce(jsonb_agg(jsonb_build_object('type', g.type, 'month', g.month, 'cents', g.cents)
                            order by g.type desc, g.month), '[]'::jsonb)
    into answer
    from (select r.type, width_bucket(r.created_at, bounds[1:array_length(bounds, 1) - 1]) - 1 as month,
                 sum(public.tr_cents(r.amount))::bigint as cents
            from public.records r
           where r.user_id = uid and r.workspace_id = ws and r.type in ('sale', 'expense')
             and (coalesce(params ->> 'type', '') = '' or r.type = params ->> 'type')
             and r.created_at >= bounds[1] and r.created_at < bounds[array_length(bounds, 1)]
           group by 1, 2) g;
  return answer;
end
$$;

create or replace function public.records_categories(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('records_categories');
  ws bigint := public.tr_workspace(params, 'records_categories');
  answer jsonb;
begin
  -- In the order each category was first written.
  select coalesce(jsonb_agg(jsonb_build_object('category', c.category, 'cents', c.cents)
                            order by c.first, c.category), '[]'::jsonb)
    into answer
    from (select r.category, sum(public.tr_cents(r.amount))::bigint as cents, min(r.created_at) as first
            from public.records r
           where r.user_id = uid and r.workspace_id = ws and r.type = 'expense'
             and (params ->> 'from' is null or r.created_at >= (params ->> 'from')::timestamptz)
             and (params ->> 'to' is null or r.created_at < (params ->> 'to')::timestamptz)
           group by r.category) c;
  return answer;
end
$$;

create or replace function public.records_sellers(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('records_sellers');
  ws bigint := public.tr_workspace(params, 'records_sellers');
  by_count boolean := params ->> 'by' = 'count';
  answer jsonb;
begin
  -- Names trimmed of spaces, tabs and line breaks; blank names are no seller; highest first, the
  -- first written first among equals.
  select coalesce(jsonb_agg(jsonb_build_object('item_name', s.name, 'count', s.units, 'cents', s.cents)
                            order by s.rank), '[]'::jsonb)
    into answer
    from (select g.*, row_number() over (order by case when by_count then g.units else g.cents end desc, g.first) as rank
            from (select btrim(r.item_name, E' \t\n\v\f\r') as name, count(*) as units,
                         sum(public.tr_cents(r.amount))::bigint as cents, min(r.created_at) as first
                    from public.records r
                   where r.user_id = uid and r.workspace_id = ws and r.type = 'sale'
                     and r.item_name is not null and btrim(r.item_name, E' \t\n\v\f\r') <> ''
                   group by 1) g
           order by rank
           limit coalesce((params ->> 'limit')::bigint, 5)) s;
  return answer;
end
$$;

create or replace function public.records_report(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  n integer;
begin
  perform public.tr_caller('records_report');
  perform public.tr_workspace(params, 'records_report');
  if jsonb_typeof(params -> 'bounds') is distinct from 'array' or jsonb_array_length(params -> 'bounds') < 2 then
    raise exception using errcode = '22023', message = 'records_totals: "bounds" needs at least two times';
  end if;
  n := jsonb_array_length(params -> 'bounds');
  return jsonb_build_object(
    'months', public.records_months(params - 'type'),
    'categories', public.records_categories(jsonb_build_object(
        'workspace_id', params -> 'workspace_id', 'from', params -> 'bounds' -> (n - 2), 'to', params -> 'bounds' -> (n - 1))),
    'revenue', public.records_sellers(params || '{"by": "revenue"}'::jsonb),
    'volume', public.records_sellers(params || '{"by": "count"}'::jsonb));
end
$$;

create or replace function public.stock_alerts(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('stock_alerts');
  list text := params ->> 'list';
  since timestamptz;
  page_rows bigint;
  page_skip bigint := 0;
  total bigint;
  answer jsonb;
begin
  if list in ('fast', 'dead', 'reorder', 'sellers') then
    if jsonb_typeof(params -> 'since') is distinct from 'string' then
      raise exception using errcode = '22023', message = 'stock_alerts: "since" is not an ISO 8601 time';
    end if;
    since := (params ->> 'since')::timestamptz;
  end if;
  -- A page of a product list: "limit" rows (1 to 1000) after "offset"; none asked: the whole list.
  if params ? 'limit' then
    if jsonb_typeof(params -> 'limit') is distinct from 'number'
       or (params ->> 'limit')::numeric not between 1 and 1000
       or (params ->> 'limit')::numeric <> trunc((params ->> 'limit')::numeric) then
      raise exception using errcode = '22023', message = 'stock_alerts: "limit" is not a whole number from 1 to 1000';
    end if;
    page_rows := (params ->> 'limit')::bigint;
    if params ? 'offset' then
      if jsonb_typeof(params -> 'offset') is distinct from 'number'
         or (params ->> 'offset')::numeric not between 0 and 2147483647
         or (params ->> 'offset')::numeric <> trunc((params ->> 'offset')::numeric) then
        raise exception using errcode = '22023', message = 'stock_alerts: "offset" is not a whole number of 0 or more';
      end if;
      page_skip := (params ->> 'offset')::bigint;
    end if;
  elsif params ? 'offset' then
    raise exception using errcode = '22023', message = 'stock_alerts: "offset" needs a "limit"';
  end if;
  if list in ('low', 'out', 'dead') then
    with chosen as (
      select p.id, p.name, p.stock_quantity, p.reorder_level
        from public.products p
       where p.user_id = uid
         and case list
               when 'low' then public.tr_whole(p.stock_quantity) > 0
                               and public.tr_whole(p.stock_quantity) <= public.tr_whole(p.reorder_level)
               when 'out' then public.tr_whole(p.stock_quantity) <= 0
               else public.tr_whole(p.stock_quantity) > 0
                    and not exists (select 1 from public.product_sales_totals t
                                     where t.user_id = uid and t.product_id = p.id and t.last_sale_at >= since)
             end),
    shown as (select * from chosen order by id limit page_rows offset page_skip)
    select coalesce((select jsonb_agg(jsonb_build_object('id', c.id, 'name', c.name, 'stock_quantity', c.stock_quantity,
                                                         'reorder_level', c.reorder_level, 'units', 0) order by c.id)
                       from shown c), '[]'::jsonb),
           case when page_rows is null then null else (select count(*) from chosen) end
      into answer, total;
  elsif list in ('fast', 'reorder') then
    -- The period's units per product first, then only those joined to the caller's products.
    -- Reorder suggestions come largest first (four weeks at the period's pace), equal ones by id.
    with chosen as (
      select p.id, p.name, p.stock_quantity, p.reorder_level, t.units,
             case when list = 'fast' then t.units::float8 else least(t.units::float8 * 4.0, 9.0e18) end as rank
        from (select s.product_id, public.tr_units(s.quantity) as units from public.sales s
               where s.user_id = uid and s.created_at >= since group by s.product_id) t
        join public.products p on p.id = t.product_id and p.user_id = uid
       where case list
               when 'fast' then t.units >= 20
               else t.units > 0 and (public.tr_whole(p.stock_quantity) <= public.tr_whole(p.reorder_level)
                                     or public.tr_whole(p.stock_quantity)::float8 - t.units::float8
                                        < public.tr_whole(p.reorder_level)::float8)
             end),
    shown as (select * from chosen order by rank desc, id limit page_rows offset page_skip)
    select coalesce((select jsonb_agg(jsonb_build_object('id', c.id, 'name', c.name, 'stock_quantity', c.stock_quantity,
                                                         'reorder_level', c.reorder_level, 'units', c.units)
                                      order by c.rank desc, c.id)
                       from shown c), '[]'::jsonb),
           case when page_rows is null then null else (select count(*) from chosen) end
      into answer, total;
  elsif list = 'sellers' then
    -- The fast-selling and reorder pages from one grouping of the period's sales.
    if page_rows is null then
      raise exception using errcode = '22023', message = 'stock_alerts: "sellers" needs a "limit"';
    end if;
    with grouped as materialized (
      select p.id, p.name, p.stock_quantity, p.reorder_level, t.units,
             public.tr_whole(p.stock_quantity) as st, public.tr_whole(p.reorder_level) as lv
        from (select s.product_id, public.tr_units(s.quantity) as units from public.sales s
               where s.user_id = uid and s.created_at >= since group by s.product_id) t
        join public.products p on p.id = t.product_id and p.user_id = uid),
    fast as (select g.*, g.units::float8 as rank from grouped g where g.units >= 20),
    reorder as (select g.*, least(g.units::float8 * 4.0, 9.0e18) as rank from grouped g
                 where g.units > 0 and (g.st <= g.lv or g.st::float8 - g.units::float8 < g.lv::float8))
    select jsonb_build_object(
             'fast', jsonb_build_object(
               'rows', coalesce((select jsonb_agg(jsonb_build_object('id', c.id, 'name', c.name,
                                   'stock_quantity', c.stock_quantity, 'reorder_level', c.reorder_level,
                                   'units', c.units) order by c.rank desc, c.id)
                                   from (select * from fast order by rank desc, id limit page_rows offset page_skip) c),
                                '[]'::jsonb),
               'total', (select count(*) from fast)),
             'reorder', jsonb_build_object(
               'rows', coalesce((select jsonb_agg(jsonb_build_object('id', c.id, 'name', c.name,
                                   'stock_quantity', c.stock_quantity, 'reorder_level', c.reorder_level,
                                   'units', c.units) order by c.rank desc, c.id)
                                   from (select * from reorder order by rank desc, id limit page_rows offset page_skip) c),
                                '[]'::jsonb),
               'total', (select count(*) from reorder)))
      into answer;
    return answer;
  elsif list = 'activity' then
    -- The id breaks ties between movements of the same instant (one sale writes several).
    select coalesce(jsonb_agg(jsonb_build_object('product_id', m.product_id, 'name', m.name,
                                                 'movement_type', m.movement_type, 'quantity', m.quantity,
                                                 'created_at', m.created_at) order by m.created_at desc, m.id desc), '[]'::jsonb)
      into answer
      from (select m.id, m.product_id, p.name, m.movement_type, m.quantity, m.created_at
              from public.stock_movements m join public.products p on p.id = m.product_id
             where p.user_id = uid order by m.created_at desc, m.id desc limit 10) m;
    return answer;
  else
    raise exception using errcode = '22023',
      message = 'stock_alerts: "list" is none of low, out, fast, dead, reorder, sellers, activity';
  end if;
  if page_rows is not null then
    return jsonb_build_object('rows', answer, 'total', total);
  end if;
  return answer;
end
$$;

create or replace function public.stock_dashboard(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('stock_dashboard');
  day_start timestamptz;
  day_end timestamptz;
  answer jsonb;
begin
  if jsonb_typeof(params -> 'start') is distinct from 'string' then
    raise exception using errcode = '22023', message = 'stock_dashboard: "start" is not an ISO 8601 time';
  end if;
  if jsonb_typeof(params -> 'end') is distinct from 'string' then
    raise exception using errcode = '22023', message = 'stock_dashboard: "end" is not an ISO 8601 time';
  end if;
  day_start := (params ->> 'start')::timestamptz;
  day_end := (params ->> 'end')::timestamptz;
  -- Counts read as the stock screens read them: null is 0.
  select jsonb_build_object(
           'products', count(*),
           'low', count(*) filter (where q.st > 0 and q.st <= q.lv),
           'out', count(*) filter (where q.st <= 0),
           'unsold', count(*) filter (where not exists (select 1 from public.product_sales_totals t
                                                        where t.user_id = uid and t.product_id = q.id)),
           'stock_value', public.tr_money(coalesce(q.bp, 0) * q.st))
    into answer
    from (select p.id, public.tr_whole(p.stock_quantity) as st, public.tr_whole(p.reorder_level) as lv,
                 p.buying_price as bp
            from public.products p where p.user_id = uid) q;
  answer := answer || jsonb_build_object('low_stock', (
    select coalesce(jsonb_agg(jsonb_build_object('name', l.name, 'stock_quantity', l.st, 'reorder_level', l.lv)
                              order by l.st, l.id), '[]'::jsonb)
      from (select p.id, p.name, public.tr_whole(p.stock_quantity) as st, public.tr_whole(p.reorder_level) as lv
              from public.products p
             where p.user_id = uid and (public.tr_whole(p.stock_quantity) <= 0
                                        or public.tr_whole(p.stock_quantity) <= public.tr_whole(p.reorder_level))
             order by 3, 1 limit 10) l));
  -- Today's sales; the buying price is the caller's own product's, 0 when it is gone.
  answer := answer || (
    select jsonb_build_object('revenue_today', public.tr_money(s.total_amount),
                              'profit_today', public.tr_profit(s.total_amount, p.buying_price, s.quantity),
                              'units_today', public.tr_units(s.quantity))
      from public.sales s left join public.products p on p.id = s.product_id and p.user_id = uid
     where s.user_id = uid and s.created_at >= day_start and s.created_at < day_end);
  -- The five best sellers of all time from the running totals, equal units in the order of their
  -- first sale; only their revenue is summed from their sales.
  answer := answer || jsonb_build_object('top_products', (
    select coalesce(jsonb_agg(jsonb_build_object('product_id', t.product_id, 'units', t.units, 'name', p.name,
                                                 'revenue', (select public.tr_money(s.total_amount) from public.sales s
                                                              where s.user_id = uid and s.product_id = t.product_id))
                              order by t.units desc, t.first_sale_id), '[]'::jsonb)
      from (select x.product_id, x.units, x.first_sale_id from public.product_sales_totals x
             where x.user_id = uid order by x.units desc, x.first_sale_id limit 5) t
      left join public.products p on p.id = t.product_id and p.user_id = uid));
  return answer;
end
$$;

-- The id of the caller's row of `target` (categories or suppliers) named `typed`, trimmed and
-- ignoring case, inserted when none carries that name; null for a blank name.
create or replace function public.tr_named_row(target text, typed text) returns bigint
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := auth.uid();
  wanted text := btrim(coalesce(typed, ''));
  found_id bigint;
begin
  if wanted = '' then
    return null;
  end if;
  if target = 'categories' then
    select c.id into found_id from public.categories c
     where c.user_id = uid and lower(btrim(c.name)) = lower(wanted) order by c.id limit 1;
    if found_id is null then
      insert into public.categories (user_id, name) values (uid, wanted) returning id into found_id;
    end if;
  else
    select s.id into found_id from public.suppliers s
     where s.user_id = uid and lower(btrim(s.name)) = lower(wanted) order by s.id limit 1;
    if found_id is null then
      insert into public.suppliers (user_id, name) values (uid, wanted) returning id into found_id;
    end if;
  end if;
  return found_id;
end
$$;

-- A product with the category and supplier typed by a new name, in one transaction: a product that
-- fails leaves no new name behind.
create or replace function public.save_product(params jsonb) returns jsonb
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := public.tr_caller('save_product');
  product jsonb := coalesce(params -> 'product', '{}'::jsonb) - 'id' - 'user_id';
  named bigint;
  columns text;
  unknown text;
  saved jsonb;
begin
  named := public.tr_named_row('categories', params ->> 'category_name');
  if named is not null then
    product := product || jsonb_build_object('category_id', named);
  end if;
  named := public.tr_named_row('suppliers', params ->> 'supplier_name');
  if named is not null then
    product := product || jsonb_build_object('supplier_id', named);
  end if;
  select k into unknown from jsonb_object_keys(product) k
   where k not in (select a.attname from pg_catalog.pg_attribute a
                    where a.attrelid = 'public.products'::regclass and a.attnum > 0 and not a.attisdropped)
   limit 1;
  if unknown is not null then
    raise exception using errcode = '42703', message = 'column "' || unknown || '" of relation "products" does not exist';
  end if;
  if params -> 'id' is null or jsonb_typeof(params -> 'id') = 'null' then
    product := product || jsonb_build_object('user_id', uid);
    select string_agg(format('%I', k), ', ') into columns from jsonb_object_keys(product) k;
    execute format('insert into public.products (%s) select %s from jsonb_populate_record(null::public.products, $1)'
                   ' returning jsonb_build_object(''id'', id, ''category_id'', category_id, ''supplier_id'', supplier_id)',
                   columns, columns)
      using product into saved;
  else
    product := product - 'created_at';
    select string_agg(format('%I', k), ', ') into columns from jsonb_object_keys(product) k;
    if columns is null then
      select jsonb_build_object('id', p.id, 'category_id', p.category_id, 'supplier_id', p.supplier_id) into saved
        from public.products p where p.id = (params ->> 'id')::bigint and p.user_id = uid;
    else
      execute format('update public.products p set (%s) = (select %s from jsonb_populate_record(null::public.products, $1))'
                     ' where p.id = $2 and p.user_id = $3'
                     ' returning jsonb_build_object(''id'', p.id, ''category_id'', p.category_id, ''supplier_id'', p.supplier_id)',
                     columns, columns)
        using product, (params ->> 'id')::bigint, uid into saved;
    end if;
    -- Raised, not answered: the new category or supplier must not outlive a product not saved.
    if saved is null then
      raise exception using errcode = 'P0002', message = 'No such product.';
    end if;
  end if;
  return saved;
end
$$;

-- An instant of the parameters, or the embedded store's refusal.
create or replace function public.tr_time(params jsonb, key text, function_name text) returns timestamptz
language plpgsql stable set search_path = '' as $$
begin
  if jsonb_typeof(params -> key) is distinct from 'string' then
    raise exception using errcode = '22023', message = function_name || ': "' || key || '" is not an ISO 8601 time';
  end if;
  return (params ->> key)::timestamptz;
exception when invalid_datetime_format or datetime_field_overflow then
  raise exception using errcode = '22023', message = function_name || ': "' || key || '" is not an ISO 8601 time';
end
$$;

-- A whole number of the parameters within [low, high], or the embedded store's refusal.
create or replace function public.tr_whole_param(params jsonb, key text, low bigint, high bigint, function_name text)
returns bigint language plpgsql immutable set search_path = '' as $$
declare
  value numeric;
begin
  if jsonb_typeof(params -> key) = 'number' then
    value := (params ->> key)::numeric;
  end if;
  if value is null or value <> trunc(value) or value < low or value > high then
    raise exception using errcode = '22023',
      message = function_name || ': "' || key || '" is not a whole number from ' || low || ' to ' || high;
  end if;
  return value::bigint;
end
$$;

-- A checkout's sale in one transaction: each line's stock is lowered by one guarded update, and
-- its sale and stock movement are written; any refused line undoes the whole sale.
create or replace function public.complete_sale(params jsonb) returns jsonb
language plpgsql volatile set search_path = '' as $$
declare
  uid uuid := public.tr_caller('complete_sale');
  discount numeric := 0;
  sold_at timestamptz;
  item jsonb;
  line_product bigint;
  line_quantity bigint;
  line_price numeric;
  line_name text;
  available bigint;
  sale_id bigint;
  ids jsonb := '[]'::jsonb;
begin
  if params -> 'discount_percent' is not null and jsonb_typeof(params -> 'discount_percent') <> 'null' then
    if jsonb_typeof(params -> 'discount_percent') <> 'number' then
      raise exception using errcode = '22023', message = 'complete_sale: "discount_percent" is not a number';
    end if;
    discount := (params ->> 'discount_percent')::numeric;
  end if;
  if discount < 0 or discount > 100 then
    raise exception using errcode = '22023', message = 'complete_sale: "discount_percent" is not within 0 and 100';
  end if;
  sold_at := public.tr_time(params, 'at', 'complete_sale');
  if jsonb_typeof(params -> 'items') is distinct from 'array' then
    raise exception using errcode = '22023', message = 'complete_sale: "items" is not a list';
  end if;
  -- Every line is checked before any is written, as the embedded store does.
  for item in select e from jsonb_array_elements(params -> 'items') e loop
    if jsonb_typeof(item -> 'product_id') is distinct from 'number'
       or (item ->> 'product_id')::numeric <> trunc((item ->> 'product_id')::numeric) then
      raise exception using errcode = '22023', message = 'complete_sale: a line needs a product id';
    end if;
    if jsonb_typeof(item -> 'quantity') is distinct from 'number'
       or (item ->> 'quantity')::numeric <> trunc((item ->> 'quantity')::numeric)
       or (item ->> 'quantity')::numeric < 1 then
      raise exception using errcode = '22023', message = 'complete_sale: a line needs a whole quantity of at least 1';
    end if;
    if jsonb_typeof(item -> 'unit_price') is distinct from 'number' then
      raise exception using errcode = '22023', message = 'complete_sale: a line needs a numeric unit price';
    end if;
  end loop;
  for item in select e from jsonb_array_elements(params -> 'items') e loop
    line_product := (item ->> 'product_id')::bigint;
    line_quantity := (item ->> 'quantity')::bigint;
    line_price := (item ->> 'unit_price')::numeric;
    line_name := coalesce(item ->> 'name', '');
    -- One guarded decrement: two tills selling the last unit cannot both succeed.
    update public.products p
       set stock_quantity = greatest(0, coalesce(p.stock_quantity, 0) - line_quantity), updated_at = sold_at
     where p.id = line_product and p.user_id = uid and coalesce(p.stock_quantity, 0) >= line_quantity;
    if not found then
      select coalesce(p.stock_quantity, 0) into available from public.products p
       where p.id = line_product and p.user_id = uid;
      if not found then
        raise exception using errcode = 'P0002', message = 'Cannot coerce the result to a single JSON object',
          detail = 'The result contains 0 rows';
      end if;
      raise exception using errcode = 'P0001',
        message = 'Insufficient stock for "' || line_name || '": requested ' || line_quantity || ', only '
                  || available || ' available.',
        detail = jsonb_build_object('product_name', line_name, 'available', available,
                                    'requested', line_quantity)::text;
    end if;
    insert into public.sales (product_id, user_id, quantity, unit_price, discount_percent, total_amount, created_at)
    values (line_product, uid, line_quantity, line_price, discount, line_quantity * line_price * (1 - discount / 100),
            sold_at)
    returning id into sale_id;
    ids := ids || to_jsonb(sale_id);
    insert into public.stock_movements (product_id, movement_type, quantity, notes, created_at)
    values (line_product, 'sale', -line_quantity, 'Sold ' || line_quantity || ' x ' || line_name, sold_at);
  end loop;
  return ids;
end
$$;

-- One page of the caller's sales with their product, in one of the history's fixed orders.
create or replace function public.sales_history_page(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('sales_history_page');
  order_by text;
  direction text := case when (params -> 'ascending') = 'true'::jsonb then 'asc' else 'desc' end;
  page_offset bigint := public.tr_whole_param(params, 'offset', 0, 1099511627776, 'sales_history_page');
  page_limit bigint := public.tr_whole_param(params, 'limit', 1, 500, 'sales_history_page');
  after timestamptz;
  pattern text;
  sale record;
  found_rows jsonb[] := '{}';
begin
  -- Each order is a fixed expression; the parameter only chooses one of them.
  order_by := case params ->> 'order'
    when 'created_at' then 's.created_at'
    when 'total_amount' then 's.total_amount'
    when 'name' then 'coalesce(p.name, '''')'
    when 'quantity' then 's.quantity'
    when 'unit_price' then 's.unit_price'
    when 'discount_percent' then 's.discount_percent'
    when 'profit' then '(coalesce(s.total_amount, 0) - coalesce(p.buying_price, 0) * coalesce(s.quantity, 0))'
    when 'stock_quantity' then 'public.tr_whole(p.stock_quantity)'
  end;
  if order_by is null then
    raise exception using errcode = '22023', message = 'sales_history_page: "order" is not a column of the history';
  end if;
  if params ? 'after' then
    after := public.tr_time(params, 'after', 'sales_history_page');
  end if;
  -- The search is contained text: its pattern characters match themselves.
  if coalesce(params ->> 'search', '') <> '' then
    pattern := '%' || replace(replace(replace(params ->> 'search', '\', '\\'), '%', '\%'), '_', '\_') || '%';
  end if;
  for sale in execute format(
      'select s.id, s.product_id, s.quantity, s.unit_price, s.discount_percent, s.total_amount, s.created_at,'
      ' p.id as found, p.name, p.barcode, p.buying_price, p.stock_quantity, p.reorder_level'
      ' from public.sales s left join public.products p on p.id = s.product_id and p.user_id = $1'
      ' where s.user_id = $1 and ($2::timestamptz is null or s.created_at > $2)'
      ' and ($3::text is null or p.name ilike $3 or p.barcode ilike $3)'
      ' order by %s %s nulls last, s.id %s limit $4 offset $5', order_by, direction, direction)
    using uid, after, pattern, page_limit, page_offset loop
    found_rows := found_rows || jsonb_build_object(
      'id', sale.id, 'product_id', sale.product_id, 'quantity', sale.quantity, 'unit_price', sale.unit_price,
      'discount_percent', sale.discount_percent, 'total_amount', sale.total_amount, 'created_at', sale.created_at,
      'products', case when sale.found is null then null else jsonb_build_object(
        'name', sale.name, 'barcode', sale.barcode, 'buying_price', sale.buying_price,
        'stock_quantity', sale.stock_quantity, 'reorder_level', sale.reorder_level) end);
  end loop;
  return to_jsonb(found_rows);
end
$$;

-- The history's sums: today alone, or today, the last week and month and all time in one pass.
create or replace function public.sales_history_stats(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('sales_history_stats');
  day_start timestamptz := public.tr_time(params, 'today_start', 'sales_history_stats');
  day_end timestamptz := public.tr_time(params, 'today_end', 'sales_history_stats');
  week timestamptz;
  month timestamptz;
  answer jsonb;
begin
  if not params ? 'week_after' and not params ? 'month_after' then
    select jsonb_build_object('today', jsonb_build_object(
             'revenue', public.tr_money(s.total_amount),
             'profit', public.tr_profit(s.total_amount, p.buying_price, s.quantity),
             'items', public.tr_units(s.quantity)))
      into answer
      from public.sales s left join public.products p on p.id = s.product_id and p.user_id = uid
     where s.user_id = uid and s.created_at >= day_start and s.created_at < day_end;
    return answer;
  end if;
  week := public.tr_time(params, 'week_after', 'sales_history_stats');
  month := public.tr_time(params, 'month_after', 'sales_history_stats');
  select jsonb_build_object(
           'today', jsonb_build_object(
             'revenue', public.tr_money(s.total_amount) filter (where s.created_at >= day_start and s.created_at < day_end),
             'profit', public.tr_profit(s.total_amount, p.buying_price, s.quantity)
                         filter (where s.created_at >= day_start and s.created_at < day_end),
             'items', public.tr_units(s.quantity) filter (where s.created_at >= day_start and s.created_at < day_end)),
           'week', jsonb_build_object(
             'revenue', public.tr_money(s.total_amount) filter (where s.created_at > week),
             'profit', public.tr_profit(s.total_amount, p.buying_price, s.quantity) filter (where s.created_at > week),
             'items', public.tr_units(s.quantity) filter (where s.created_at > week)),
           'month', jsonb_build_object(
             'revenue', public.tr_money(s.total_amount) filter (where s.created_at > month),
             'profit', public.tr_profit(s.total_amount, p.buying_price, s.quantity) filter (where s.created_at > month),
             'items', public.tr_units(s.quantity) filter (where s.created_at > month)),
           'allTime', jsonb_build_object(
             'revenue', public.tr_money(s.total_amount),
             'profit', public.tr_profit(s.total_amount, p.buying_price, s.quantity),
             'items', public.tr_units(s.quantity)))
    into answer
    from public.sales s left join public.products p on p.id = s.product_id and p.user_id = uid
   where s.user_id = uid;
  return answer;
end
$$;

-- The charts' sums per segment between consecutive bounds; only sales of the caller's own live
-- products count.
create or replace function public.sales_series(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('sales_series');
  bounds timestamptz[] := '{}';
  bound jsonb;
  instant timestamptz;
  n integer;
  answer jsonb;
begin
  if jsonb_typeof(params -> 'bounds') is distinct from 'array' or jsonb_array_length(params -> 'bounds') < 2
     or jsonb_array_length(params -> 'bounds') > 400 then
    raise exception using errcode = '22023', message = 'sales_series: "bounds" is not a list of 2 to 400 times';
  end if;
  for bound in select e from jsonb_array_elements(params -> 'bounds') e loop
    instant := null;
    if jsonb_typeof(bound) = 'string' then
      begin
        instant := (bound #>> '{}')::timestamptz;
      exception when invalid_datetime_format or datetime_field_overflow then
        instant := null;
      end;
    end if;
    if instant is null or instant < bounds[array_length(bounds, 1)] then
      raise exception using errcode = '22023', message = 'sales_series: "bounds" are not ISO 8601 times in order';
    end if;
    bounds := bounds || instant;
  end loop;
  n := array_length(bounds, 1);
  -- Segment i holds the sales from bound i to bound i + 1.
  select jsonb_agg(jsonb_build_object('sales', coalesce(g.sales, 0), 'units', coalesce(g.units, 0),
                                      'revenue', coalesce(g.revenue, 0), 'profit', coalesce(g.profit, 0))
                   order by k.k)
    into answer
    from generate_series(1, n - 1) k(k)
    left join (select width_bucket(s.created_at, bounds[1:n - 1]) as k, count(*) as sales,
                      public.tr_units(s.quantity) as units, public.tr_money(s.total_amount) as revenue,
                      public.tr_profit(s.total_amount, p.buying_price, s.quantity) as profit
                 from public.sales s join public.products p on p.id = s.product_id and p.user_id = uid
                where s.user_id = uid and s.created_at >= bounds[1] and s.created_at < bounds[n]
                group by 1) g on g.k = k.k;
  return answer;
end
$$;

-- The ten products with most units, equal units in the order of their first sale; a product that
-- is gone or not the caller's drops out.
create or replace function public.sales_best_sellers(params jsonb) returns jsonb
language plpgsql stable set search_path = '' as $$
declare
  uid uuid := public.tr_caller('sales_best_sellers');
  answer jsonb;
begin
  select coalesce(jsonb_agg(jsonb_build_object('product_id', b.product_id, 'name', b.name, 'units', b.units,
                                               'revenue', b.revenue) order by b.units desc, b.first), '[]'::jsonb)
    into answer
    from (select t.product_id, p.name, t.units, t.revenue, t.first
            from (select s.product_id, public.tr_units(s.quantity) as units,
                         public.tr_money(s.total_amount) as revenue, min(s.id) as first
                    from public.sales s where s.user_id = uid group by s.product_id) t
            join public.products p on p.id = t.product_id and p.user_id = uid
           order by t.units desc, t.first limit 10) b;
  return answer;
end
$$;

revoke execute on function public.records_totals(jsonb), public.records_months(jsonb), public.records_categories(jsonb),
  public.records_sellers(jsonb), public.records_report(jsonb), public.stock_alerts(jsonb), public.stock_dashboard(jsonb),
  public.save_product(jsonb), public.tr_named_row(text, text) from public, anon;
grant execute on function public.records_totals(jsonb), public.records_months(jsonb), public.records_categories(jsonb),
  public.records_sellers(jsonb), public.records_report(jsonb), public.stock_alerts(jsonb), public.stock_dashboard(jsonb),
  public.save_product(jsonb), public.tr_named_row(text, text) to authenticated;
revoke execute on function public.complete_sale(jsonb), public.sales_history_page(jsonb),
  public.sales_history_stats(jsonb), public.sales_series(jsonb), public.sales_best_sellers(jsonb) from public, anon;
grant execute on function public.complete_sale(jsonb), public.sales_history_page(jsonb),
  public.sales_history_stats(jsonb), public.sales_series(jsonb), public.sales_best_sellers(jsonb) to authenticated;
)sql"_s;
}
