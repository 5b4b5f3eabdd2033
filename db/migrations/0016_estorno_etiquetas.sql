-- Reversal of a weighing recorded from a raw-material label: the weighing
-- undone at the weighing station (the label read again in the reversal
-- dialog, or the order's last weighing) and the box it consumed back in
-- stock, as if the weighing had never been made.
--
-- kavro_pec.pkg_pesagem_desossa__estornar_etiqueta runs in the caller's
-- transaction and commits nothing: the station starts a transaction when
-- none is open, commits when every box of the reversal went through (all
-- the boxes of a hook rail at once) and rolls back on any error, so a
-- reversal is whole or not at all.
--
-- What it undoes, in order:
--   1. a box made by composing (produto_composto = 1, not a traceability
--      label) whose exit the weighing booked: its entry booked back;
--   2. the weighings: the one named and every weighing of the order out
--      of the same box (the pieces of one box, the reader's repeated
--      weighings of one lot);
--   3. their links to the stock ledger cleared and 4. the ledger rows
--      they link deleted, exits first;
--   5. the weighings deleted (their by-product rows go with them, and the
--      slaughter register's piece flags follow by trigger);
--   6. the quartering rows these weighings' automatic quartering created
--      (origem 'D', named by the weighing; never the slaughter's 'H', 'A',
--      'P') removed with the new box each made, so that box does not stay
--      in stock for a quarter nobody weighed; a new box a ledger row or a
--      label refers to is left cancelled and its quartering stamped
--      reversed instead; a new box somebody used since (weighed, shipped,
--      on a hook rail or pallet) stops the reversal: what used it must be
--      reversed first;
--   7. the box the weighing read back in stock (not cancelled, no
--      cancellation date or user).
--
-- Two stations never both undo one weighing: the order row is locked
-- first, as the recording locks it, so a reversal and a recording of the
-- same order take turns and never wait for each other in the opposite
-- order; then the weighing is read again, and one another station reversed
-- meanwhile is refused with nothing changed.  The box read is locked next:
-- a station weighing it from another order waits until the reversal ends
-- and then finds it in stock (or, before, the reversal finds the box
-- consumed by its weighing).
--
-- The quartering of the whole carcass side
-- (pkg_quarteio__estornar_quarteio_automatico) is not called: it stamps
-- every live quartering row of the side, the slaughter's included, and
-- cancels their boxes, which would take the quarter's own box out of stock
-- again and keep its traceability label from ever being read.

CREATE FUNCTION kavro_pec.pkg_pesagem_desossa__estornar_etiqueta(
    tipo_estorno            text    DEFAULT 'ETIQUETA',
    codigo_barras           text    DEFAULT NULL,
    produto_composto        numeric DEFAULT 0,
    id_lote_entrada         numeric DEFAULT NULL,
    especie_movimento       text    DEFAULT NULL,
    numero_caixa            text    DEFAULT NULL,
    tipo_movimento          numeric DEFAULT NULL,
    peso                    numeric DEFAULT NULL,
    id_parametro_lote       numeric DEFAULT NULL,
    quantidade              numeric DEFAULT NULL,
    id_linha_producao       numeric DEFAULT NULL,
    codigo_almoxarifado     numeric DEFAULT NULL,
    sequencial_produto      numeric DEFAULT NULL,
    desossa                 numeric DEFAULT 0,
    id_quarteio             numeric DEFAULT NULL,
    id_pesagem_desossa      numeric DEFAULT NULL)
    RETURNS integer
    LANGUAGE plpgsql
AS $$
DECLARE
    v_usuario    text := btrim(session_user);
    v_pesagem    bigint := kavro.numero_para_id(nullif(id_pesagem_desossa, 0));
    v_registro   bigint := kavro.numero_para_id(nullif(id_lote_entrada, 0));
    v_ordem      bigint;
    v_caixa      bigint;     -- the box the weighing consumed
    v_devolver   bigint;     -- the box that goes back to stock
    v_pesagens   bigint[];
    v_entradas   bigint[];
    v_saidas     bigint[];
    v_outra      bigint;
    v_quarteios  bigint[];
    v_novas      bigint[];
    v_ultimo     text;
    L            kavro_pcp.lote_entrada%ROWTYPE;
    Q            record;
BEGIN
    IF v_pesagem IS NULL THEN
        RAISE EXCEPTION 'Pesagem a estornar não informada.' USING ERRCODE = '22023';
    END IF;

    SELECT PD.id_ordem_producao INTO v_ordem
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_pesagem_desossa = v_pesagem;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A pesagem % não existe mais: já foi estornada. Nada foi estornado.', v_pesagem
              USING ERRCODE = 'P0002';
    END IF;

    -- the order's turnstile, as the recording takes it
    PERFORM 1 FROM kavro_pcp.ordem_producao O WHERE O.id_ordem_producao = v_ordem FOR UPDATE;

    -- read again under the lock: another station may have reversed it while
    -- this one waited
    SELECT PD.id_lote_entrada INTO v_caixa
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_pesagem_desossa = v_pesagem
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'A pesagem % não existe mais: já foi estornada. Nada foi estornado.', v_pesagem
              USING ERRCODE = 'P0002';
    END IF;
    IF v_registro IS NOT NULL AND v_caixa IS DISTINCT FROM v_registro THEN
        RAISE EXCEPTION 'A pesagem % não é da caixa %. Nada foi estornado.', v_pesagem,
              coalesce(nullif(btrim(numero_caixa), ''), v_registro::text)
              USING ERRCODE = '22023';
    END IF;

    IF v_caixa IS NOT NULL THEN
        SELECT * INTO L FROM kavro_pcp.lote_entrada B WHERE B.id_lote_entrada = v_caixa FOR UPDATE;
        SELECT PD.id_ordem_producao INTO v_outra
          FROM kavro_pec.pesagem_desossa PD
         WHERE PD.id_lote_entrada = v_caixa
           AND PD.id_ordem_producao <> v_ordem
         LIMIT 1;
        IF v_outra IS NOT NULL THEN
            RAISE EXCEPTION 'A caixa % também foi pesada na ordem de produção %. Estorne antes aquela pesagem.',
                  coalesce(L.numero_caixa, v_caixa::text), v_outra
                  USING ERRCODE = 'P0001';
        END IF;
    END IF;

    -- 2. the weighings to undo, locked
    PERFORM 1 FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = v_ordem
       AND (PD.id_pesagem_desossa = v_pesagem OR (v_caixa IS NOT NULL AND PD.id_lote_entrada = v_caixa))
       FOR UPDATE;
    SELECT array_agg(PD.id_pesagem_desossa ORDER BY PD.id_pesagem_desossa) INTO v_pesagens
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = v_ordem
       AND (PD.id_pesagem_desossa = v_pesagem OR (v_caixa IS NOT NULL AND PD.id_lote_entrada = v_caixa));

    -- 6. (checked first, so that a refusal changes nothing) the new boxes
    --    of the quartering these weighings created
    FOR Q IN SELECT QQ.id_quarteio, QQ.id_lote_entrada, NB.numero_caixa, NB.expedido, NB.cancelado,
                    NB.id_gancheira, NB.id_pallet
               FROM kavro_pec.pesagem_desossa PD
               JOIN kavro_pcp.quarteio QQ ON QQ.id_quarteio = PD.id_quarteio
               LEFT JOIN kavro_pcp.lote_entrada NB ON NB.id_lote_entrada = QQ.id_lote_entrada
              WHERE PD.id_pesagem_desossa = ANY (v_pesagens)
                AND QQ.origem = 'D'
                AND QQ.data_estorno IS NULL
              ORDER BY QQ.id_quarteio
                FOR UPDATE OF QQ
    LOOP
        CONTINUE WHEN Q.id_lote_entrada IS NULL OR Q.id_lote_entrada = v_caixa;
        PERFORM 1 FROM kavro_pcp.lote_entrada NB WHERE NB.id_lote_entrada = Q.id_lote_entrada FOR UPDATE;
        IF Q.expedido = 1 OR Q.cancelado = 1 OR Q.id_gancheira IS NOT NULL OR Q.id_pallet IS NOT NULL
           OR EXISTS (SELECT 1 FROM kavro_pec.pesagem_desossa PD
                       WHERE PD.id_lote_entrada = Q.id_lote_entrada
                         AND NOT (PD.id_pesagem_desossa = ANY (v_pesagens))) THEN
            RAISE EXCEPTION 'A caixa % gerada pelo quarteio desta pesagem já foi utilizada. Estorne antes o que a utilizou. Nada foi estornado.',
                  coalesce(Q.numero_caixa, Q.id_lote_entrada::text)
                  USING ERRCODE = 'P0001';
        END IF;
    END LOOP;

    -- 1. a box made by composing: its exit booked back, when the exit is
    --    the box's last movement (the weighing booked it)
    IF coalesce(produto_composto, 0) = 1 AND coalesce(codigo_barras, '') NOT LIKE 'R%' AND v_caixa IS NOT NULL THEN
        SELECT C.entrada_saida INTO v_ultimo
          FROM kavro_ven.conta_corrente_produto C
         WHERE C.id_lote_entrada = v_caixa
         ORDER BY C.id_conta_corrente_produto DESC
         LIMIT 1;
        IF v_ultimo = 'S' THEN
            UPDATE kavro_pcp.lote_entrada B SET cancelado = 0 WHERE B.id_lote_entrada = v_caixa;
            CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(
                localtimestamp(0)::timestamp, coalesce(especie_movimento, L.especie_movimento), v_caixa,
                coalesce(pkg_pesagem_desossa__estornar_etiqueta.peso, L.peso),
                coalesce(pkg_pesagem_desossa__estornar_etiqueta.sequencial_produto, L.sequencial_produto),
                coalesce(tipo_movimento, L.tipo_movimento), coalesce(numero_caixa, L.numero_caixa),
                0, 0, 0, kavro.pkg_kavro__get_empresa(), coalesce(id_parametro_lote, L.id_parametro_lote),
                coalesce(quantidade, L.quantidade), coalesce(id_linha_producao, L.id_linha_producao),
                coalesce(codigo_almoxarifado, L.codigo_almoxarifado), 0, 0, 'E', NULL);
        END IF;
    END IF;

    -- 3. the weighings' links to the ledger
    SELECT array_agg(PD.sq_conta_corrente_entrada) FILTER (WHERE PD.sq_conta_corrente_entrada IS NOT NULL),
           array_agg(PD.sq_conta_corrente_saida) FILTER (WHERE PD.sq_conta_corrente_saida IS NOT NULL)
      INTO v_entradas, v_saidas
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_pesagem_desossa = ANY (v_pesagens);
    UPDATE kavro_pec.pesagem_desossa PD
       SET sq_conta_corrente_entrada = NULL,
           sq_conta_corrente_saida = NULL
     WHERE PD.id_pesagem_desossa = ANY (v_pesagens)
       AND (PD.sq_conta_corrente_entrada IS NOT NULL OR PD.sq_conta_corrente_saida IS NOT NULL);

    -- 4. their ledger rows, exits first
    DELETE FROM kavro_ven.conta_corrente_produto C
     WHERE C.entrada_saida = 'S'
       AND C.id_conta_corrente_produto = ANY (coalesce(v_saidas, '{}') || coalesce(v_entradas, '{}'));
    DELETE FROM kavro_ven.conta_corrente_produto C
     WHERE C.entrada_saida = 'E'
       AND C.id_conta_corrente_produto = ANY (coalesce(v_saidas, '{}') || coalesce(v_entradas, '{}'));

    -- 6. the quartering rows the weighings created, read before their
    --    weighings go
    SELECT array_agg(QQ.id_quarteio ORDER BY QQ.id_quarteio), array_agg(QQ.id_lote_entrada ORDER BY QQ.id_quarteio)
      INTO v_quarteios, v_novas
      FROM kavro_pec.pesagem_desossa PD
      JOIN kavro_pcp.quarteio QQ ON QQ.id_quarteio = PD.id_quarteio
     WHERE PD.id_pesagem_desossa = ANY (v_pesagens)
       AND QQ.origem = 'D'
       AND QQ.data_estorno IS NULL;

    -- 5. the weighings
    DELETE FROM kavro_pec.pesagem_desossa PD WHERE PD.id_pesagem_desossa = ANY (v_pesagens);

    v_devolver := v_caixa;
    FOR i IN 1 .. coalesce(array_length(v_quarteios, 1), 0) LOOP
        -- the weighing that read no box consumed the box it made: it goes too
        IF v_novas[i] IS NOT DISTINCT FROM v_caixa THEN
            v_devolver := NULL;
        END IF;
        BEGIN
            DELETE FROM kavro_pcp.quarteio QQ WHERE QQ.id_quarteio = v_quarteios[i];
            IF v_novas[i] IS NOT NULL THEN
                DELETE FROM kavro_pcp.lote_entrada NB WHERE NB.id_lote_entrada = v_novas[i];
            END IF;
        EXCEPTION WHEN foreign_key_violation THEN
            -- something refers to the new box: it stays, out of stock, and
            -- its quartering is on record as reversed
            UPDATE kavro_pcp.quarteio QQ
               SET data_estorno = localtimestamp(0), usuario_estorno = v_usuario
             WHERE QQ.id_quarteio = v_quarteios[i];
            UPDATE kavro_pcp.lote_entrada NB
               SET cancelado = 1, data_cancelamento = date_trunc('day', localtimestamp(0)),
                   usuario_cancelamento = v_usuario
             WHERE NB.id_lote_entrada = v_novas[i];
        END;
    END LOOP;

    -- 7. the box read, back in stock
    IF v_devolver IS NOT NULL THEN
        BEGIN
            CALL kavro.pkg_rpl__enable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(1);
            UPDATE kavro_pcp.lote_entrada B
               SET cancelado = 0, data_cancelamento = NULL, usuario_cancelamento = NULL
             WHERE B.id_lote_entrada = v_devolver
               AND B.expedido = 0;
            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
        EXCEPTION WHEN OTHERS THEN
            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
            RAISE;
        END;
    END IF;

    RETURN coalesce(array_length(v_pesagens, 1), 0);
END
$$;

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------

REVOKE EXECUTE ON FUNCTION kavro_pec.pkg_pesagem_desossa__estornar_etiqueta(
    text, text, numeric, numeric, text, text, numeric, numeric, numeric, numeric, numeric, numeric, numeric,
    numeric, numeric, numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro_pec.pkg_pesagem_desossa__estornar_etiqueta(
    text, text, numeric, numeric, text, text, numeric, numeric, numeric, numeric, numeric, numeric, numeric,
    numeric, numeric, numeric) TO kavro_user;
