-- The application role is reached only through its password.
--
-- PostgreSQL lets any member of a role SET ROLE to it without a password,
-- so logins must not be members of kavro_user at all.  Instead:
--
--   * kavro_estacao groups the logins that run stations.  Its members may
--     ask for the application role, and nothing else.
--   * kavro.habilita_papel_kavro_user(password) checks the password, writes
--     the attempt down and commits it before anything depends on the
--     answer, then grants kavro_user to the session's login, switches the
--     session to it and revokes the grant again, all in one transaction:
--     the session goes on acting as kavro_user, while no other session (nor
--     a later SET ROLE of this one) ever sees the login as a member.
--   * kavro_porteiro, a role nobody logs in as, holds kavro_user WITH ADMIN
--     OPTION and owns the two routines that grant and revoke.
--
-- Failed attempts are recorded (who and when, never the guess) in
-- kavro.tentativa_papel_log and in the server log, and after a few in a row
-- each further attempt of that login waits longer before it is answered.

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_estacao') THEN
        CREATE ROLE kavro_estacao NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_porteiro') THEN
        CREATE ROLE kavro_porteiro NOLOGIN;
    END IF;
END
$$;

GRANT kavro_user TO kavro_porteiro WITH ADMIN OPTION;

-- Logins that were members of kavro_user (the earlier arrangement) become
-- station logins instead.  Roles are cluster-wide: a second database of the
-- same cluster finds this already done.
DO $$
DECLARE
    v_membro name;
BEGIN
    FOR v_membro IN
        SELECT m.rolname
          FROM pg_auth_members am
          JOIN pg_roles r ON r.oid = am.roleid
          JOIN pg_roles m ON m.oid = am.member
         WHERE r.rolname = 'kavro_user'
           AND m.rolname NOT IN ('kavro_porteiro')
           AND NOT m.rolsuper
    LOOP
        EXECUTE format('REVOKE kavro_user FROM %I CASCADE', v_membro);
        EXECUTE format('GRANT kavro_estacao TO %I', v_membro);
        EXECUTE format('ALTER ROLE %I INHERIT', v_membro);
    END LOOP;
END
$$;

-- The gate lives in schema kavro; a station login needs nothing else of it.
REVOKE USAGE ON SCHEMA kavro FROM PUBLIC;
GRANT USAGE ON SCHEMA kavro TO kavro_estacao, kavro_porteiro;

-- Nobody but the gate asks the password any more.
REVOKE EXECUTE ON FUNCTION kavro.confere_senha_papel(text) FROM PUBLIC;

-------------------------------------------------------------------------------
-- Attempts
-------------------------------------------------------------------------------

-- Failures in a row per login; a success clears them.
CREATE TABLE kavro.tentativa_papel (
    usuario          name PRIMARY KEY,
    falhas_seguidas  integer NOT NULL DEFAULT 0,
    ultima_falha     timestamptz
);

-- Every refused attempt: who and when.
CREATE TABLE kavro.tentativa_papel_log (
    id         bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    usuario    name NOT NULL,
    momento    timestamptz NOT NULL DEFAULT clock_timestamp(),
    sessao_pid integer NOT NULL DEFAULT pg_backend_pid()
);

-- A password accepted for a backend, waiting for that backend to take the
-- role.  It counts only once committed (a transaction other than the one
-- that wrote it), so the answer to a guess is never known inside a
-- transaction that could still roll the attempt back.
CREATE TABLE kavro.liberacao_papel (
    sessao_pid     integer     NOT NULL,
    sessao_inicio  timestamptz NOT NULL,
    transacao      xid8        NOT NULL DEFAULT pg_current_xact_id(),
    momento        timestamptz NOT NULL DEFAULT clock_timestamp(),
    PRIMARY KEY (sessao_pid, sessao_inicio)
);

-- These three tables are the gate's own: the application role has no
-- business with them (the default privileges gave it some).
REVOKE ALL ON kavro.tentativa_papel, kavro.tentativa_papel_log, kavro.liberacao_papel FROM kavro_user;
GRANT SELECT, DELETE ON kavro.liberacao_papel TO kavro_porteiro;

-- Checks one attempt of the session's login and writes it down.  Waits
-- before answering once the login has failed three times in a row: one
-- second, doubling per further failure, at most thirty.
CREATE FUNCTION kavro.registra_tentativa_papel(p_senha text)
    RETURNS void
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_usuario name := session_user;
    v_falhas  integer;
BEGIN
    INSERT INTO kavro.tentativa_papel (usuario) VALUES (v_usuario)
    ON CONFLICT (usuario) DO NOTHING;
    SELECT t.falhas_seguidas INTO v_falhas
      FROM kavro.tentativa_papel t
     WHERE t.usuario = v_usuario
       FOR UPDATE;

    IF v_falhas >= 3 THEN
        PERFORM pg_sleep(least(30, power(2, v_falhas - 3)));
    END IF;

    DELETE FROM kavro.liberacao_papel l
     WHERE l.sessao_pid = pg_backend_pid();

    IF coalesce(kavro.confere_senha_papel(p_senha), false) THEN
        UPDATE kavro.tentativa_papel
           SET falhas_seguidas = 0
         WHERE usuario = v_usuario;
        INSERT INTO kavro.liberacao_papel (sessao_pid, sessao_inicio)
        VALUES (pg_backend_pid(), kavro.inicio_sessao());
    ELSE
        UPDATE kavro.tentativa_papel
           SET falhas_seguidas = falhas_seguidas + 1,
               ultima_falha = clock_timestamp()
         WHERE usuario = v_usuario;
        INSERT INTO kavro.tentativa_papel_log (usuario) VALUES (v_usuario);
        RAISE LOG 'kavro: senha do papel kavro_user recusada para o login % (% falha(s) seguida(s))',
                  v_usuario, v_falhas + 1;
    END IF;
END
$$;

REVOKE EXECUTE ON FUNCTION kavro.registra_tentativa_papel(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro.registra_tentativa_papel(text) TO kavro_estacao;

-- Grants kavro_user to the session's login when this backend holds a
-- committed acceptance of the password, taken here once and for all.
CREATE FUNCTION kavro.concede_papel_sessao()
    RETURNS void
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    DELETE FROM kavro.liberacao_papel l
     WHERE l.sessao_pid = pg_backend_pid()
       AND l.sessao_inicio = kavro.inicio_sessao()
       AND l.transacao <> pg_current_xact_id()
       AND l.momento > clock_timestamp() - interval '1 minute';
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Senha do papel KAVRO_USER inválida.'
              USING ERRCODE = '28P01';
    END IF;
    EXECUTE format('GRANT kavro_user TO %I', session_user);
END
$$;

ALTER FUNCTION kavro.concede_papel_sessao() OWNER TO kavro_porteiro;
REVOKE EXECUTE ON FUNCTION kavro.concede_papel_sessao() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro.concede_papel_sessao() TO kavro_estacao;

-- Takes the grant back; the session keeps the role it switched to.
CREATE FUNCTION kavro.revoga_papel_sessao()
    RETURNS void
    LANGUAGE plpgsql
    VOLATILE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    EXECUTE format('REVOKE kavro_user FROM %I', session_user);
END
$$;

ALTER FUNCTION kavro.revoga_papel_sessao() OWNER TO kavro_porteiro;
REVOKE EXECUTE ON FUNCTION kavro.revoga_papel_sessao() FROM PUBLIC;
-- called after SET ROLE, so the application role runs it
GRANT EXECUTE ON FUNCTION kavro.revoga_papel_sessao() TO kavro_user;

-- kavro_porteiro's routines read the backend's start time.
GRANT EXECUTE ON FUNCTION kavro.inicio_sessao() TO kavro_porteiro;

-- The one call a station makes.  Invoker's rights: SET ROLE is refused in a
-- SECURITY DEFINER routine.  The COMMIT makes the attempt part of the
-- record before its answer is given, and refuses to run inside a
-- transaction block, where the attempt could be rolled back afterwards.
DROP PROCEDURE kavro.habilita_papel_kavro_user(text);
CREATE PROCEDURE kavro.habilita_papel_kavro_user(p_senha text)
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM kavro.registra_tentativa_papel(p_senha);
    COMMIT;
    PERFORM kavro.concede_papel_sessao();
    SET ROLE kavro_user;
    PERFORM kavro.revoga_papel_sessao();
END
$$;

REVOKE EXECUTE ON PROCEDURE kavro.habilita_papel_kavro_user(text) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE kavro.habilita_papel_kavro_user(text) TO kavro_estacao;
