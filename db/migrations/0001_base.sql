-- Base schema of the kavro suite.
--
-- Applied once per database by the migration runner, as the superuser
-- postgres, inside a single transaction (psql --single-transaction), so this
-- file carries no BEGIN/COMMIT of its own.  Roles are cluster-wide while
-- everything else here is per database: a second database in the same
-- cluster runs this same file, hence the role is created only when missing.

-------------------------------------------------------------------------------
-- Schemas
-------------------------------------------------------------------------------

CREATE SCHEMA IF NOT EXISTS kavro;
CREATE SCHEMA IF NOT EXISTS kavro_pcp;
CREATE SCHEMA IF NOT EXISTS kavro_pec;
CREATE SCHEMA IF NOT EXISTS kavro_ven;
CREATE SCHEMA IF NOT EXISTS kavro_fis;
CREATE SCHEMA IF NOT EXISTS kavro_mat;
CREATE SCHEMA IF NOT EXISTS kavro_rh;

-------------------------------------------------------------------------------
-- Extensions
-------------------------------------------------------------------------------

-- pgcrypto lives in schema kavro, next to the only routines that use it
-- (the role password check).  The SECURITY DEFINER routines below call it
-- schema-qualified with a locked search_path, so it must really be there:
-- if some earlier setup installed it elsewhere we stop instead of producing
-- routines that fail at login time.
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA kavro;

DO $$
DECLARE
    v_schema name;
BEGIN
    SELECT n.nspname INTO v_schema
      FROM pg_extension e
      JOIN pg_namespace n ON n.oid = e.extnamespace
     WHERE e.extname = 'pgcrypto';
    IF v_schema IS DISTINCT FROM 'kavro' THEN
        RAISE EXCEPTION 'pgcrypto está instalado no schema %; mova-o com ALTER EXTENSION pgcrypto SET SCHEMA kavro.', v_schema;
    END IF;
END
$$;

-------------------------------------------------------------------------------
-- Application role
-------------------------------------------------------------------------------

-- Every privilege of the application hangs on kavro_user.  Human users log
-- in with their own NOINHERIT roles and only obtain these privileges after
-- SET ROLE kavro_user (see kavro.habilita_papel_kavro_user).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_user') THEN
        CREATE ROLE kavro_user NOLOGIN;
    END IF;
END
$$;

GRANT USAGE ON SCHEMA kavro, kavro_pcp, kavro_pec, kavro_ven, kavro_fis, kavro_mat, kavro_rh
    TO kavro_user;

-- A freshly logged-in user has not switched to kavro_user yet and, being
-- NOINHERIT, holds none of its privileges; it still has to reach the
-- password gate in schema kavro.  Schema usage alone exposes no data: the
-- tables and views carry no PUBLIC grants.
GRANT USAGE ON SCHEMA kavro TO PUBLIC;

-- Later migrations are applied by postgres too; their tables and sequences
-- get the application grants without each migration having to repeat them.
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_pcp
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_pec
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_ven
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_fis
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_mat
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_rh
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;

ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_pcp
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_pec
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_ven
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_fis
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_mat
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES FOR ROLE postgres IN SCHEMA kavro_rh
    GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;

-------------------------------------------------------------------------------
-- Session-private tables
-------------------------------------------------------------------------------
-- Some tables hold scratch data that belongs to one database session only
-- (session key/value pairs, lists fed into IN clauses).  Each one is a
-- hidden base table stamped with the identity of the session that wrote the
-- row, plus a public view that shows and modifies only the current session's
-- rows.  The view is simple enough to be auto-updatable, and the base-table
-- defaults stamp inserted rows, so clients use it like an ordinary table.
--
-- A session is identified by (backend pid, backend start time): the pid
-- alone is reused by the operating system, so rows left behind by a session
-- that died would otherwise surface in a later session that got the same
-- pid.  kavro.limpa_sessoes_encerradas() removes such leftovers.
--
-- The base tables are UNLOGGED: their rows are worthless after a crash
-- (every session is gone by then) and PostgreSQL empties unlogged tables on
-- crash recovery, which is exactly the lifetime wanted, without WAL cost.

-- Start time of the current backend.  SECURITY DEFINER because, after
-- SET ROLE kavro_user, the current role no longer matches the role the
-- backend was started for and pg_stat_get_activity would hide backend_start
-- (it would come back NULL).  It only ever reports the caller's own backend.
-- PARALLEL RESTRICTED: in a parallel worker the "current backend" would be
-- the worker, not the session.
CREATE FUNCTION kavro.inicio_sessao()
    RETURNS timestamptz
    LANGUAGE sql
    STABLE
    PARALLEL RESTRICTED
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT a.backend_start
      FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) AS a
$$;

-- Session key/value store.
CREATE UNLOGGED TABLE kavro.kavro_session_dados (
    sessao_pid     integer      NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio  timestamptz  NOT NULL DEFAULT kavro.inicio_sessao(),
    name           varchar(100),
    c_value        varchar(4000),
    n_value        numeric
);

CREATE INDEX kavro_session_dados_sessao_idx
    ON kavro.kavro_session_dados (sessao_pid, name);

-- security_barrier keeps the session filter ahead of any user-supplied
-- condition, so a leaky function in a query cannot peek at other sessions.
CREATE VIEW kavro.kavro_session WITH (security_barrier) AS
    SELECT d.name, d.c_value, d.n_value
      FROM kavro.kavro_session_dados d
     WHERE d.sessao_pid = pg_backend_pid()
       AND d.sessao_inicio = kavro.inicio_sessao();

-- Lists of values used to build IN (...) conditions: the client inserts the
-- values under a key and joins against them.
CREATE UNLOGGED TABLE kavro.clausula_in_dados (
    sessao_pid     integer      NOT NULL DEFAULT pg_backend_pid(),
    sessao_inicio  timestamptz  NOT NULL DEFAULT kavro.inicio_sessao(),
    chave          numeric,
    numero         numeric,
    data           timestamp(0),
    caracter       varchar(4000)
);

CREATE INDEX clausula_in_dados_sessao_idx
    ON kavro.clausula_in_dados (sessao_pid, chave);

CREATE VIEW kavro.clausula_in WITH (security_barrier) AS
    SELECT d.chave, d.numero, d.data, d.caracter
      FROM kavro.clausula_in_dados d
     WHERE d.sessao_pid = pg_backend_pid()
       AND d.sessao_inicio = kavro.inicio_sessao();

-- Removes rows whose owning session no longer exists.  Runs with the
-- owner's rights because only the owner sees the base tables and every
-- backend's start time.  Returns how many rows were removed.
CREATE FUNCTION kavro.limpa_sessoes_encerradas()
    RETURNS bigint
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_total  bigint := 0;
    v_linhas bigint;
BEGIN
    DELETE FROM kavro.kavro_session_dados d
     WHERE NOT EXISTS (SELECT 1
                         FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid
                          AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    v_total := v_total + v_linhas;

    DELETE FROM kavro.clausula_in_dados d
     WHERE NOT EXISTS (SELECT 1
                         FROM pg_catalog.pg_stat_activity a
                        WHERE a.pid = d.sessao_pid
                          AND a.backend_start = d.sessao_inicio);
    GET DIAGNOSTICS v_linhas = ROW_COUNT;
    v_total := v_total + v_linhas;

    RETURN v_total;
END
$$;

REVOKE EXECUTE ON FUNCTION kavro.limpa_sessoes_encerradas() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro.limpa_sessoes_encerradas() TO kavro_user;

-------------------------------------------------------------------------------
-- Password of the application role
-------------------------------------------------------------------------------
-- The application role used to be password protected: the program enabled
-- it with a password only the program knew, so a user's own login did not
-- by itself open the application's data.  PostgreSQL's SET ROLE takes no
-- password, so the check is made here, before the SET ROLE.

CREATE TABLE kavro.senha_papel (
    papel  name PRIMARY KEY,
    hash   text NOT NULL
);

-- Stores the password of kavro_user as a bcrypt hash.  Only the superuser
-- runs it (EXECUTE revoked from PUBLIC below).  The password never appears
-- in any message.
CREATE FUNCTION kavro.define_senha_papel(p_senha text)
    RETURNS void
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF p_senha IS NULL OR p_senha = '' THEN
        RAISE EXCEPTION 'A senha do papel KAVRO_USER não pode ser vazia.'
              USING ERRCODE = '22023';
    END IF;

    INSERT INTO kavro.senha_papel (papel, hash)
    VALUES ('kavro_user', kavro.crypt(p_senha, kavro.gen_salt('bf', 10)))
    ON CONFLICT (papel) DO UPDATE SET hash = EXCLUDED.hash;
END
$$;

REVOKE EXECUTE ON FUNCTION kavro.define_senha_papel(text) FROM PUBLIC;

-- True when p_senha is the stored password of kavro_user; false when it is
-- not, when it is null, or when no password was ever defined.  Owner's
-- rights because nobody else may read the hash.
CREATE FUNCTION kavro.confere_senha_papel(p_senha text)
    RETURNS boolean
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_hash text;
BEGIN
    IF p_senha IS NULL THEN
        RETURN false;
    END IF;

    SELECT s.hash INTO v_hash
      FROM kavro.senha_papel s
     WHERE s.papel = 'kavro_user';

    IF v_hash IS NULL THEN
        RETURN false;
    END IF;

    RETURN v_hash = kavro.crypt(p_senha, v_hash);
END
$$;

GRANT EXECUTE ON FUNCTION kavro.confere_senha_papel(text) TO PUBLIC;

-- Switches the session to kavro_user once the password checks out.
--
-- Deliberately invoker's rights and without a SET clause: SET ROLE is
-- refused inside SECURITY DEFINER routines, and a SET clause would restore
-- the previous role when the procedure returns.  As written, the role
-- change outlives the call (until RESET ROLE, or a rollback of the
-- transaction that made the call).  For the same reason nothing here relies
-- on search_path: every name is schema-qualified.
--
-- Clients should pass the password as a bound parameter, so that a failed
-- call logged by the server shows a placeholder rather than the password.
CREATE PROCEDURE kavro.habilita_papel_kavro_user(p_senha text)
    LANGUAGE plpgsql
AS $$
BEGIN
    IF NOT coalesce(kavro.confere_senha_papel(p_senha), false) THEN
        RAISE EXCEPTION 'Senha do papel KAVRO_USER inválida.'
              USING ERRCODE = '28P01';
    END IF;

    SET ROLE kavro_user;
END
$$;

GRANT EXECUTE ON PROCEDURE kavro.habilita_papel_kavro_user(text) TO PUBLIC;

-------------------------------------------------------------------------------
-- Session conventions
-------------------------------------------------------------------------------

-- Date and interval conventions the programs expect in every session: dates
-- read day-first (as typed by the plant's users) and written unambiguously.
CREATE PROCEDURE kavro.set_nls_parameters()
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
    PERFORM set_config('IntervalStyle', 'postgres', false);
END
$$;

-------------------------------------------------------------------------------
-- Company and per-session package state
-------------------------------------------------------------------------------

CREATE TABLE kavro_fis.empresa (
    codigo_empresa  bigint PRIMARY KEY,
    razao_social    varchar(100) NOT NULL,
    nome_fantasia   varchar(100),
    logotipo        bytea
);

-- The company the session works for.  Kept in a session setting; a null
-- argument clears it.
CREATE PROCEDURE kavro.pkg_kavro__set_empresa(p_empresa numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.empresa', coalesce(p_empresa::text, ''), false);
END
$$;

-- Null when the session never chose a company.  A setting that was once
-- assigned in a rolled back transaction survives as an empty string, so
-- empty reads as null too.
CREATE FUNCTION kavro.pkg_kavro__get_empresa()
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT nullif(current_setting('kavro.empresa', true), '')::numeric
$$;

-- Flags that suppress insert/update/delete in shared routines; all off (0)
-- unless the session turns them on.
CREATE PROCEDURE kavro.pkg_kavro__set_no_insert(p_valor numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.no_insert', coalesce(p_valor, 0)::text, false);
END
$$;

CREATE PROCEDURE kavro.pkg_kavro__set_no_update(p_valor numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.no_update', coalesce(p_valor, 0)::text, false);
END
$$;

CREATE PROCEDURE kavro.pkg_kavro__set_no_delete(p_valor numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.no_delete', coalesce(p_valor, 0)::text, false);
END
$$;

CREATE FUNCTION kavro.pkg_kavro__get_no_insert()
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(nullif(current_setting('kavro.no_insert', true), '')::numeric, 0)
$$;

CREATE FUNCTION kavro.pkg_kavro__get_no_update()
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(nullif(current_setting('kavro.no_update', true), '')::numeric, 0)
$$;

CREATE FUNCTION kavro.pkg_kavro__get_no_delete()
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(nullif(current_setting('kavro.no_delete', true), '')::numeric, 0)
$$;

-------------------------------------------------------------------------------
-- Which companies each user may work for
-------------------------------------------------------------------------------

CREATE TABLE kavro.usuario_empresa (
    usuario         name   NOT NULL,
    codigo_empresa  bigint NOT NULL REFERENCES kavro_fis.empresa (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE INDEX usuario_empresa_empresa_idx
    ON kavro.usuario_empresa (codigo_empresa);

-- 1 when the logged-in user may work for the company, else 0.  session_user
-- rather than current_user: after SET ROLE kavro_user the current user is
-- the application role, while session_user is still the person.
CREATE FUNCTION kavro.permissao_empresa(p_empresa numeric)
    RETURNS numeric
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN EXISTS (SELECT 1
                              FROM kavro.usuario_empresa u
                             WHERE u.usuario = session_user
                               AND u.codigo_empresa = p_empresa)
               THEN 1
               ELSE 0
           END::numeric
$$;

-------------------------------------------------------------------------------
-- Error messages shown to users
-------------------------------------------------------------------------------
-- Turns whatever text a client exception carried into the wording shown to
-- the user.  The text may be a raw libpq message (with DETAIL, HINT,
-- CONTEXT, LINE and caret lines), prefixed with a severity in English or
-- Portuguese, with an SQLSTATE, with Oracle-style ORA-nnnnn codes, wrapped by
-- the Qt driver ("(23505) QPSQL: ..."), or already a clean business message
-- raised by one of our routines.  Common database failures are rewritten in
-- plain Portuguese keeping the constraint or column name, which is what
-- support needs to find the cause; anything else is shown as its first
-- meaningful text, without the technical tail.
--
-- Patterns cover both the English server messages and the pt_BR ones
-- (servers may run with lc_messages = 'pt_BR'); the SQLSTATE, when the text
-- carries one, decides first because it does not depend on the language.
CREATE FUNCTION kavro.pkg_erro__mensagem_erro(p_mensagem text)
    RETURNS text
    LANGUAGE plpgsql
    IMMUTABLE
    PARALLEL SAFE
AS $$
DECLARE
    v_texto     text;
    v_linha     text;
    v_m         text[];
    v_codigo    text;
    v_secao     text := 'mensagem';   -- mensagem | detalhe | descarte
    v_mensagem  text[] := '{}';
    v_detalhe   text[] := '{}';
    v_principal text;
    v_tudo      text;
    v_nome      text;
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;

    v_texto := replace(replace(p_mensagem, E'\r\n', E'\n'), E'\r', E'\n');

    -- Leading prefixes, possibly stacked ("ERROR:  P0001: ORA-20001: ...").
    LOOP
        v_texto := ltrim(v_texto, E' \t\n');
        v_m := regexp_match(v_texto, '^(?:ERROR|ERRO|FATAL|PANIC|PÂNICO):');
        IF v_m IS NULL THEN
            v_m := regexp_match(v_texto, '^ORA-[0-9]{5}:');
        END IF;
        IF v_m IS NULL THEN
            -- An SQLSTATE has five characters from [0-9A-Z] and, in every
            -- class in use, at least one digit; requiring the digit keeps an
            -- upper-case word such as "LOTES:" in a business message.
            v_m := regexp_match(v_texto, '^([0-9A-Z]{5}):');
            IF v_m IS NOT NULL AND v_m[1] ~ '[0-9]' THEN
                v_codigo := coalesce(v_codigo, v_m[1]);
                v_m := ARRAY[v_m[1] || ':'];
            ELSE
                v_m := NULL;
            END IF;
        END IF;
        EXIT WHEN v_m IS NULL;
        v_texto := substr(v_texto, length(v_m[1]) + 1);
    END LOOP;

    -- Split into the message proper, the DETAIL (kept only to classify the
    -- error) and the technical tail, which is dropped.  A section runs until
    -- the next labelled line.
    FOREACH v_linha IN ARRAY regexp_split_to_array(v_texto, E'\n') LOOP
        v_linha := btrim(v_linha, E' \t');
        CONTINUE WHEN v_linha = '';

        -- Qt's PostgreSQL driver appends "(SQLSTATE)" and its own text.
        v_m := regexp_match(v_linha, '^\(([0-9A-Z]{5})\)(?:\s.*)?$');
        IF v_m IS NOT NULL THEN
            v_codigo := coalesce(v_codigo, v_m[1]);
            CONTINUE;
        END IF;
        CONTINUE WHEN v_linha ~ '^QPSQL:';

        IF v_linha ~ '^(?:DETAIL|DETALHE|Detail|Detalhe):' THEN
            v_secao := 'detalhe';
            v_detalhe := v_detalhe || btrim(regexp_replace(v_linha, '^[^:]*:', ''));
        ELSIF v_linha ~ '^(?:HINT|DICA|CONTEXT|CONTEXTO|QUERY|CONSULTA|STATEMENT|COMANDO|LOCATION|LOCAL|Hint|Dica|Where|Onde|Position|Posição|SQL state|SQLSTATE):'
           OR v_linha ~ '^(?:SCHEMA|TABLE|COLUMN|DATA TYPE|CONSTRAINT) NAME:'
           OR v_linha ~ '^NOME D[OA] (?:ESQUEMA|TABELA|COLUNA|TIPO DE DADOS|RESTRIÇÃO):'
           OR v_linha ~ '^(?:LINE|LINHA) [0-9]+:'
           OR v_linha ~ '^\^$'
           OR v_linha ~ '^(?:PL/pgSQL function|função PL/pgSQL|SQL statement "|comando SQL "|SQL function "|função SQL ")'
           OR v_linha ~ '^ORA-(?:06512|04088):' THEN
            v_secao := 'descarte';
        ELSIF v_secao = 'mensagem' THEN
            v_mensagem := v_mensagem || v_linha;
        ELSIF v_secao = 'detalhe' THEN
            v_detalhe := v_detalhe || v_linha;
        END IF;
    END LOOP;

    v_principal := array_to_string(v_mensagem, E'\n');
    v_tudo := v_principal || E'\n' || array_to_string(v_detalhe, E'\n');

    -- Connection lost.
    IF v_codigo IN ('08000', '08003', '08006', '57P01', '57P02')
       OR v_tudo ~* '(server closed the connection|no connection to the server|terminating connection|connection to server was lost|could not receive data from server|could not send data to server|servidor fechou a conex|sem conexão com o servidor|terminando (a )?conexão|conexão com (o )?servidor foi perdida)' THEN
        RETURN 'Conexão com o banco de dados perdida.';
    END IF;

    -- Concurrency: deadlock or serialization failure.
    IF v_codigo IN ('40P01', '40001')
       OR v_tudo ~* '(deadlock detected|could not serialize access|impasse detectado|não pôde serializar acesso|não foi possível serializar acesso)' THEN
        RETURN 'Conflito com outra estação. Repita a operação.';
    END IF;

    -- Row locked by someone else (lock_timeout or NOWAIT).
    IF v_codigo = '55P03'
       OR v_tudo ~* '(canceling statement due to lock timeout|could not obtain lock|cancelando (o )?comando devido a tempo de espera|não pôde obter bloqueio|não foi possível obter bloqueio)' THEN
        RETURN 'Registro em uso por outra estação. Repita a operação.';
    END IF;

    -- Unique violation.
    IF v_codigo = '23505'
       OR v_tudo ~* '(duplicate key value violates unique constraint|viola a restrição de unicidade)' THEN
        v_nome := coalesce(substring(v_principal FROM 'unique constraint "([^"]*)"'),
                           substring(v_principal FROM 'unicidade "([^"]*)"'));
        RETURN 'Registro duplicado: já existe um registro com esta chave'
               || coalesce(' (' || v_nome || ')', '') || '.';
    END IF;

    -- Foreign key, from either side.
    IF v_codigo = '23503'
       OR v_tudo ~* '(violates foreign key constraint|restrição de chave estrangeira|is still referenced|ainda é referenciad|is not present in table|não está presente na tabela)' THEN
        v_nome := coalesce(substring(v_principal FROM 'foreign key constraint "([^"]*)"'),
                           substring(v_principal FROM 'chave estrangeira "([^"]*)"'));
        IF v_tudo ~* '(is still referenced|ainda é referenciad|update or delete on|atualização ou exclusão)' THEN
            RETURN 'Registro não pode ser excluído: existem registros dependentes'
                   || coalesce(' (' || v_nome || ')', '') || '.';
        ELSIF v_tudo ~* '(is not present|não está presente|insert or update on|inserção ou atualização|insert ou update)' THEN
            RETURN 'Registro relacionado não encontrado'
                   || coalesce(' (' || v_nome || ')', '') || '.';
        END IF;
    END IF;

    -- Not-null violation.
    IF v_codigo = '23502'
       OR v_tudo ~* '(violates not-null constraint|viola a restrição de não-nulo|does not allow null values|não permite valores nulos)' THEN
        v_nome := coalesce(substring(v_principal FROM 'column "([^"]*)"'),
                           substring(v_principal FROM 'coluna "([^"]*)"'));
        RETURN 'Campo obrigatório não informado'
               || coalesce(' (' || v_nome || ')', '') || '.';
    END IF;

    -- Check constraint.
    IF v_codigo = '23514'
       OR v_tudo ~* '(violates check constraint|viola a restrição de verificação)' THEN
        v_nome := coalesce(substring(v_principal FROM 'check constraint "([^"]*)"'),
                           substring(v_principal FROM 'verificação "([^"]*)"'));
        RETURN 'Valor inválido' || coalesce(' (' || v_nome || ')', '') || '.';
    END IF;

    IF v_codigo = '22001'
       OR v_tudo ~* '(value too long for type|muito longo para tipo)' THEN
        RETURN 'Valor maior que o tamanho permitido.';
    END IF;

    IF v_codigo = '42501'
       OR v_tudo ~* '(permission denied|permissão negada)' THEN
        RETURN 'Usuário sem permissão para esta operação.';
    END IF;

    -- Anything else: the message itself.  If nothing but technical lines
    -- was left, fall back to the text with its prefixes removed.
    IF v_principal <> '' THEN
        RETURN v_principal;
    END IF;
    RETURN btrim(v_texto, E' \t\n');
END
$$;

-------------------------------------------------------------------------------
-- Date helpers
-------------------------------------------------------------------------------

-- Hours from p_de to p_ate, with fraction; negative when p_ate is earlier.
CREATE FUNCTION kavro.diferenca_data_hora(p_de timestamp, p_ate timestamp)
    RETURNS numeric
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
    SELECT extract(epoch FROM (p_ate - p_de)) / 3600
$$;

-------------------------------------------------------------------------------
-- Replication mode
-------------------------------------------------------------------------------
-- While data is being replicated between plants, triggers must not apply
-- their local side effects a second time; they test this session flag.

CREATE PROCEDURE kavro.pkg_rpl__enable_replication_mode()
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.replication_mode', '1', false);
END
$$;

CREATE PROCEDURE kavro.pkg_rpl__disable_replication_mode()
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('kavro.replication_mode', '0', false);
END
$$;

CREATE FUNCTION kavro.pkg_rpl__replication_mode()
    RETURNS boolean
    LANGUAGE sql
    STABLE
    PARALLEL SAFE
AS $$
    SELECT coalesce(current_setting('kavro.replication_mode', true), '') = '1'
$$;

-------------------------------------------------------------------------------
-- Suite configuration
-------------------------------------------------------------------------------

-- One row of suite-wide settings; each module's migration adds the columns
-- it reads.
CREATE TABLE kavro.config_kavro (
    id_config_kavro bigint PRIMARY KEY
);

-------------------------------------------------------------------------------
-- Export / label layouts
-------------------------------------------------------------------------------

CREATE TABLE kavro_ven.layout_exp (
    id_layout_exp    bigint PRIMARY KEY,
    descricao        varchar(100),
    data_utilizacao  timestamp(0),
    ativo            char(1) DEFAULT 'S'
);

-- Records that a layout has just been used.  An unknown id is not an error:
-- the caller prints with whatever layout it holds and the mark is only
-- informative.
CREATE PROCEDURE kavro_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp numeric)
    LANGUAGE plpgsql
AS $$
BEGIN
    -- Only integral values inside bigint range can name a layout; comparing
    -- as bigint lets the primary key index be used.
    IF p_id_layout_exp IS NULL
       OR p_id_layout_exp <> trunc(p_id_layout_exp)
       OR p_id_layout_exp NOT BETWEEN -9223372036854775808 AND 9223372036854775807 THEN
        RETURN;
    END IF;

    UPDATE kavro_ven.layout_exp
       SET data_utilizacao = localtimestamp(0)
     WHERE id_layout_exp = p_id_layout_exp::bigint;
END
$$;

-------------------------------------------------------------------------------
-- Sequences
-------------------------------------------------------------------------------

CREATE SEQUENCE kavro_pec.sq_pesagem_desossa START 1;
CREATE SEQUENCE kavro_pec.sq_pesagem_desossa_log START 1;
CREATE SEQUENCE kavro_pec.sq_entrada_desossa_retorno START 1;
CREATE SEQUENCE kavro_pec.sq_pesagem_desossa_saida_auto START 1;
CREATE SEQUENCE kavro_pcp.sq_numero_caixa START 1;
CREATE SEQUENCE kavro_pcp.sq_quarteio START 1;
CREATE SEQUENCE kavro_pcp.sq_lote_entrada START 1;
CREATE SEQUENCE kavro_pcp.sq_arquivos_grf_impressao START 1;
CREATE SEQUENCE kavro_ven.sq_item_recepcao_produto START 1;
CREATE SEQUENCE kavro_ven.sq_conta_corrente_produto START 1;

-------------------------------------------------------------------------------
-- Grants
-------------------------------------------------------------------------------

-- The default privileges above already cover what this file created; the
-- explicit grants keep the result independent of statement order.
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA
    kavro, kavro_pcp, kavro_pec, kavro_ven, kavro_fis, kavro_mat, kavro_rh
    TO kavro_user;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA
    kavro, kavro_pcp, kavro_pec, kavro_ven, kavro_fis, kavro_mat, kavro_rh
    TO kavro_user;

-- Hidden tables: reached only through the session views or through the
-- SECURITY DEFINER routines above.
REVOKE ALL ON TABLE kavro.kavro_session_dados FROM PUBLIC, kavro_user;
REVOKE ALL ON TABLE kavro.clausula_in_dados   FROM PUBLIC, kavro_user;
REVOKE ALL ON TABLE kavro.senha_papel         FROM PUBLIC, kavro_user;
