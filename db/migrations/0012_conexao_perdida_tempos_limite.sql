-- A lost session, a held row and a silent server, as the station meets them.
--
-- The station sets lock_timeout and statement_timeout on its session, and
-- tells the operator what a cancelled statement was waiting for in its own
-- words ("Outra estação está gravando nesta ordem de produção: a operação
-- esperou 5 s e foi cancelada; nada foi gravado. Tente novamente.", "O banco
-- de dados não respondeu em 30 s: a operação foi cancelada; nada foi
-- gravado."); the error dialog hands those to the wording routine, which
-- keeps them as they are.  A raw server text of the same failures (no
-- duration known) is worded alike here, instead of the older "Registro em
-- uso por outra estação. Repita a operação." and the untranslated statement
-- timeout.
--
-- When a session is lost with its COMMIT in flight, the station cannot
-- tell from the lost answer whether the weighing was recorded (most often
-- it was).  It takes the transaction's id at BEGIN and, connected again,
-- asks kavro.desfecho_transacao.

-------------------------------------------------------------------------------
-- What became of a transaction
-------------------------------------------------------------------------------
-- 'committed', 'aborted' or 'in progress' (pg_xact_status), or null when the
-- id is too old to be known.  A transaction still in progress is waited
-- for up to p_espera_ms: a COMMIT the server received finishes within
-- milliseconds, while one that never arrived stays in progress until the
-- server notices its session is gone, and then ends rolled back.
CREATE FUNCTION kavro.desfecho_transacao(p_transacao xid8, p_espera_ms integer DEFAULT 0)
    RETURNS text
    LANGUAGE plpgsql
    VOLATILE
AS $$
DECLARE
    v_fim    timestamptz := clock_timestamp()
                            + make_interval(secs => greatest(coalesce(p_espera_ms, 0), 0) / 1000.0);
    v_estado text;
BEGIN
    LOOP
        v_estado := pg_xact_status(p_transacao);
        EXIT WHEN v_estado IS DISTINCT FROM 'in progress' OR clock_timestamp() >= v_fim;
        PERFORM pg_sleep(0.02);
    END LOOP;
    RETURN v_estado;
END
$$;

REVOKE EXECUTE ON FUNCTION kavro.desfecho_transacao(xid8, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro.desfecho_transacao(xid8, integer) TO kavro_user;

-------------------------------------------------------------------------------
-- Error messages shown to users
-------------------------------------------------------------------------------
-- As in 0001, but for the statement timeout and the held row above.

CREATE OR REPLACE FUNCTION kavro.pkg_erro__mensagem_erro(p_mensagem text)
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

    -- Cancelled by the session's statement_timeout (before the lock test:
    -- the Portuguese wording of both begins alike).  A cancel asked by a
    -- person (57014 too) keeps its own words.
    IF v_tudo ~* '(canceling statement due to statement timeout|cancelando (o )?comando devido (a|ao) tempo (de espera|limite) d[oe] comando)' THEN
        RETURN 'O banco de dados não respondeu a tempo: a operação foi cancelada; nada foi gravado.';
    END IF;

    -- Row locked by someone else (lock_timeout or NOWAIT).  Worded as the
    -- station words it, naming the place when the text names the table
    -- (the CONTEXT line of a lock wait does: "in relation ...").
    IF v_codigo = '55P03'
       OR v_tudo ~* '(canceling statement due to lock timeout|could not obtain lock|cancelando (o )?comando devido a tempo de espera|não pôde obter bloqueio|não foi possível obter bloqueio)' THEN
        v_nome := coalesce(substring(p_mensagem FROM 'in relation "([^"]*)"'),
                           substring(p_mensagem FROM 'na relação "([^"]*)"'));
        RETURN 'Outra estação está gravando '
               || CASE v_nome
                      WHEN 'ordem_producao' THEN 'nesta ordem de produção'
                      WHEN 'tabela_pcp' THEN 'nesta tabela de produção'
                      WHEN 'lote_entrada' THEN 'nesta caixa'
                      ELSE 'nos mesmos registros'
                  END
               || ': a operação foi cancelada; nada foi gravado. Tente novamente.';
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
